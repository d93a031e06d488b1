#include "ShellAppSettings.h"

#include "ZendalInstanceSeam.h"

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

void ShellAppSettings::install(ShellAppSettings* settings) {
    gInstalled = settings;
}
