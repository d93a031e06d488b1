#pragma once

#include "ApplicationSettings.h"
#include "SettingsCatalogue.h"

#include <string>

// The one application record "ApplicationSettings". A section of the settings file.
class ApplicationManager : public SettingsCatalogue<ApplicationManager, ApplicationSettings> {
public:
    static constexpr const wchar_t* kRecordKey = L"ApplicationSettings";

    ApplicationManager();

    std::wstring elementName() const override { return L"applicationManager"; }

    // What the toolbars and the prompt bar ask whenever they paint their background: true when
    // "ApplicationTheme" of the record at index 0 is exactly "ThemeFlat" (fill flat in the theme
    // colour); otherwise they paint raised. A catalogue without a record throws BaseException
    // "operator->() NULL PTR" naming ApplicationSettings, a record without the field the same naming the
    // field class.
    static bool isThemeFlat();
};

VANTREL_CATALOGUE_EXTERN(ApplicationManager, ApplicationSettings);
