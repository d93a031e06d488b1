#include "FrameworkAppSettings.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

const FrameworkAppSettings* gInstalled = nullptr;

const ZendalSeamRegistry::Declaration kSeam("FrameworkAppSettings", [] { return gInstalled != nullptr; });

} // namespace

FrameworkAppSettings::~FrameworkAppSettings() = default;

std::wstring FrameworkAppSettings::applicationTheme() const {
    return L"ThemeRaised";
}

const FrameworkAppSettings& FrameworkAppSettings::current() {
    if (const FrameworkAppSettings* const fake = ZendalInstanceSeam<FrameworkAppSettings>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static const FrameworkAppSettings* const defaults = new FrameworkAppSettings();
    return *defaults;
}

void FrameworkAppSettings::install(const FrameworkAppSettings* settings, std::source_location where) {
    gInstalled = settings;
    kSeam.recordInstall(where);
}
