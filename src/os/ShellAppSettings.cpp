/*
 * Lets lower code read application settings without knowing who supplies them. Readers go through
 * instance(), which looks up the source on each call, so an install takes effect from the next
 * call on.
 */
#include "ShellAppSettings.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
// Not owned: install() stores the bare pointer and nothing here deletes it.
ShellAppSettings* gInstalledShellAppSettings = nullptr;
}

ShellAppSettings& ShellAppSettings::instance() {
    if (ShellAppSettings* fake = ZendalInstanceSeam<ShellAppSettings>::override())
        return *fake;
    if (gInstalledShellAppSettings)
        return *gInstalledShellAppSettings;
    static ShellAppSettings defaults;
    return defaults;
}

namespace {

// The probe reads the pointer when it is called, so it reports the state at that moment.
const ZendalSeamRegistry::Declaration kShellAppSettingsSeam("ShellAppSettings", [] {
    return gInstalledShellAppSettings != nullptr;
});

} // namespace

void ShellAppSettings::install(ShellAppSettings* settings, std::source_location where) {
    gInstalledShellAppSettings = settings;
    kShellAppSettingsSeam.recordInstall(where);
}
