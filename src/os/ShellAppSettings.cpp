#include "ShellAppSettings.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
ShellAppSettings* gInstalled = nullptr;
}

ShellAppSettings& ShellAppSettings::instance() {
    if (ShellAppSettings* fake = ZendalInstanceSeam<ShellAppSettings>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static ShellAppSettings defaults;
    return defaults;
}

namespace {

const ZendalSeamRegistry::Declaration kSeam("ShellAppSettings", [] { return gInstalled != nullptr; });

} // namespace

void ShellAppSettings::install(ShellAppSettings* settings, std::source_location where) {
    gInstalled = settings;
    kSeam.recordInstall(where);
}
