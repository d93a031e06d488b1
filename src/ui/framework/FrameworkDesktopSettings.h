#pragma once

#include <source_location>
#include <string>

// What the widgets read of the current desktop record, whose catalogue sits above this folder. The
// stand settings install their reader here at start-up; until then the record's defaults answer.
class FrameworkDesktopSettings {
public:
    FrameworkDesktopSettings() = default;
    FrameworkDesktopSettings(const FrameworkDesktopSettings&) = delete;
    FrameworkDesktopSettings& operator=(const FrameworkDesktopSettings&) = delete;
    virtual ~FrameworkDesktopSettings();

    // "ShowTitleBar" of the current desktop record: "Yes" when the main window shows its title bar.
    // Default "No".
    virtual std::wstring showTitleBar() const;

    // The installed reader (a test double first, ZendalInstanceSeam), else the defaults.
    static const FrameworkDesktopSettings& current();
    // Installs the settings' own reader; null goes back to the defaults. It must outlive its use.
    static void install(const FrameworkDesktopSettings* settings,
                        std::source_location where = std::source_location::current());
};
