/*
 * Gives the widgets their settings reader by a fixed precedence: a non-null seam override, then
 * the installed pointer, then a default object made on first need. install swaps a raw pointer and
 * leaves the former reader undeleted, so ownership stays with the caller.
 */
#include "FrameworkAppSettings.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

const FrameworkAppSettings* gInstalledFrameworkAppSettings = nullptr;

const ZendalSeamRegistry::Declaration kFrameworkAppSettingsSeam("FrameworkAppSettings", [] {
    return gInstalledFrameworkAppSettings != nullptr;
});

} // namespace

FrameworkAppSettings::~FrameworkAppSettings() = default;

std::wstring FrameworkAppSettings::applicationTheme() const {
    return L"ThemeRaised";
}

const FrameworkAppSettings& FrameworkAppSettings::current() {
    if (const FrameworkAppSettings* const fake = ZendalInstanceSeam<FrameworkAppSettings>::override())
        return *fake;
    if (gInstalledFrameworkAppSettings)
        return *gInstalledFrameworkAppSettings;
    // Never deleted, so the reference stays valid even while other static objects are destroyed at
    // exit.
    static const FrameworkAppSettings* const defaults = new FrameworkAppSettings();
    return *defaults;
}

void FrameworkAppSettings::install(const FrameworkAppSettings* settings, std::source_location where) {
    gInstalledFrameworkAppSettings = settings;
    kFrameworkAppSettingsSeam.recordInstall(where);
}
