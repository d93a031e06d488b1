#include "ShellStandSettings.h"

#include "ZendalInstanceSeam.h"

namespace {
ShellStandSettings* gInstalled = nullptr;
}

ShellStandSettings& ShellStandSettings::instance() {
    if (ShellStandSettings* fake = ZendalInstanceSeam<ShellStandSettings>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static ShellStandSettings defaults;
    return defaults;
}

void ShellStandSettings::install(ShellStandSettings* settings) {
    gInstalled = settings;
}
