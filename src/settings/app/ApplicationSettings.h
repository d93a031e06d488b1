#pragma once

#include "SettingsRecord.h"

#include <string>

// The application-wide look: "ApplicationTheme" ("ThemeRaised" or "ThemeFlat", the bars' background)
// and "CurMag-zodi", stored and loaded only. No field shows on the settings page.
class ApplicationSettings : public SettingsRecord {
public:
    static constexpr const wchar_t* kThemeKey = L"ApplicationTheme";
    static constexpr const wchar_t* kThemeRaised = L"ThemeRaised";
    static constexpr const wchar_t* kThemeFlat = L"ThemeFlat";
    // The theme's choice list: "ThemeRaised", "ThemeFlat".
    static constexpr const wchar_t* kThemeListId = L"ListIdRaisedFlat";

    // No fields: the record the settings file is read into.
    ApplicationSettings() = default;
    explicit ApplicationSettings(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"applicationSettings"; }
};
