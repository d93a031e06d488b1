#include "ShellStandSettings.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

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

namespace {

const ZendalSeamRegistry::Declaration kSeam("ShellStandSettings", [] { return gInstalled != nullptr; });

} // namespace

void ShellStandSettings::install(ShellStandSettings* settings, std::source_location where) {
    gInstalled = settings;
    kSeam.recordInstall(where);
}
