/*
 * Reads one INI switch on demand and caches it; an empty cache, unlike a cached false, triggers
 * the read.
 */
#include "MassChannelSetting.h"

#include "IniSettings.h"

#include <optional>

namespace {

std::optional<bool> gMassChannelEnabled;

} // namespace

bool IsMassChannelEnabled() {
    if (!gMassChannelEnabled)
        gMassChannelEnabled = ReadIniInt(IniFileName, L"MassChannel", L"Enabled", L"0") == 1;
    return *gMassChannelEnabled;
}

void ForgetMassChannelSetting() {
    gMassChannelEnabled.reset();
}
