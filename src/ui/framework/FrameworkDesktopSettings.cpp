/*
 * Resolves the desktop reader afresh at each current() call: seam override first, then the
 * installed pointer, then lazily made defaults. A caller that keeps the returned reference
 * therefore does not notice a later install.
 */
#include "FrameworkDesktopSettings.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

const FrameworkDesktopSettings* gInstalledFrameworkDesktopSettings = nullptr;

// The lambda reads the pointer when it is called, not at declaration, so it reports the state
// after any later install or reset to null.
const ZendalSeamRegistry::Declaration kFrameworkDesktopSettingsSeam("FrameworkDesktopSettings", [] {
    return gInstalledFrameworkDesktopSettings != nullptr;
});

} // namespace

FrameworkDesktopSettings::~FrameworkDesktopSettings() = default;

std::wstring FrameworkDesktopSettings::showTitleBar() const {
    return L"No";
}

const FrameworkDesktopSettings& FrameworkDesktopSettings::current() {
    if (const FrameworkDesktopSettings* const fake = ZendalInstanceSeam<FrameworkDesktopSettings>::override())
        return *fake;
    if (gInstalledFrameworkDesktopSettings)
        return *gInstalledFrameworkDesktopSettings;
    static const FrameworkDesktopSettings* const defaults = new FrameworkDesktopSettings();
    return *defaults;
}

void FrameworkDesktopSettings::install(const FrameworkDesktopSettings* settings, std::source_location where) {
    gInstalledFrameworkDesktopSettings = settings;
    kFrameworkDesktopSettingsSeam.recordInstall(where);
}
