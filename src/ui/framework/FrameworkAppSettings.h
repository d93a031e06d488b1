#pragma once

#include <source_location>
#include <string>

// What the widgets read of the application settings, whose catalogue sits above this folder. The
// settings install their reader at start-up; until then the defaults answer.
class FrameworkAppSettings {
public:
    static constexpr const wchar_t* kThemeFlat = L"ThemeFlat";

    FrameworkAppSettings() = default;
    FrameworkAppSettings(const FrameworkAppSettings&) = delete;
    FrameworkAppSettings& operator=(const FrameworkAppSettings&) = delete;
    virtual ~FrameworkAppSettings();

    // "ApplicationTheme": "ThemeRaised" (default) or "ThemeFlat".
    virtual std::wstring applicationTheme() const;
    bool isFlatTheme() const { return applicationTheme() == kThemeFlat; }

    // The installed reader (a test double first, ZendalInstanceSeam), else the defaults.
    static const FrameworkAppSettings& current();
    // Installs the settings' own reader; null goes back to the defaults. It must outlive its use.
    static void install(const FrameworkAppSettings* settings,
                        std::source_location where = std::source_location::current());
};
