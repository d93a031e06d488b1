/*
 * Gives the shell its stand settings through a replaceable reader. The lookup in instance() runs
 * on each call, so callers that fetch the reader anew follow a later install.
 */
#include "ShellStandSettings.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
// Borrowed pointer; whoever installs the reader keeps ownership of it.
ShellStandSettings* gInstalledShellStandSettings = nullptr;
}

ShellStandSettings& ShellStandSettings::instance() {
    if (ShellStandSettings* fake = ZendalInstanceSeam<ShellStandSettings>::override())
        return *fake;
    if (gInstalledShellStandSettings)
        return *gInstalledShellStandSettings;
    // The plain base object, whose empty strings stand for unset values.
    static ShellStandSettings defaults;
    return defaults;
}

namespace {

const ZendalSeamRegistry::Declaration kShellStandSettingsSeam("ShellStandSettings", [] {
    return gInstalledShellStandSettings != nullptr;
});

} // namespace

void ShellStandSettings::install(ShellStandSettings* settings, std::source_location where) {
    gInstalledShellStandSettings = settings;
    kShellStandSettingsSeam.recordInstall(where);
}
