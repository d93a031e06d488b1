#include "FrameworkDesktopSettings.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

const FrameworkDesktopSettings* gInstalled = nullptr;

const ZendalSeamRegistry::Declaration kSeam("FrameworkDesktopSettings", [] { return gInstalled != nullptr; });

} // namespace

FrameworkDesktopSettings::~FrameworkDesktopSettings() = default;

std::wstring FrameworkDesktopSettings::showTitleBar() const {
    return L"No";
}

const FrameworkDesktopSettings& FrameworkDesktopSettings::current() {
    if (const FrameworkDesktopSettings* const fake = ZendalInstanceSeam<FrameworkDesktopSettings>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static const FrameworkDesktopSettings* const defaults = new FrameworkDesktopSettings();
    return *defaults;
}

void FrameworkDesktopSettings::install(const FrameworkDesktopSettings* settings, std::source_location where) {
    gInstalled = settings;
    kSeam.recordInstall(where);
}
