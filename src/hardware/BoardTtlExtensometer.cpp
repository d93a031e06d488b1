/*
 * Applies the TTL extensometer's ini keys to the board and answers questions about its length and
 * display. Configuration refreshes the shared enabled setting, and the gauge length then follows
 * that setting.
 */
#include "BoardTtlExtensometer.h"

#include "IniSettings.h"
#include "QuorbitChannelManager.h"
#include "TtlExtensometerSetting.h"
#include "VntAxis.h"

#include <optional>

namespace {
std::optional<bool> gDistanceShown;
}

void ConfigureTtlExtensometer() {
    const std::wstring resolution = ReadIniString(IniFileName, L"Hardware", L"TTLExtResolution", L"0.025");
    const bool enabled = RefreshTtlExtensometerSetting();
    VntAxis_ManConfigureTTLExtMode(enabled ? 1 : 0, 0);
    // The resolution is passed on as the text read, without a number check, and is set even when
    // the mode is off. Without a record for channel 2 this step is skipped.
    if (const QuorbitChannelManager::RecordPtr channel = QuorbitChannelManager::instance().channelAt(2))
        channel->setFieldText(L"ChannelResolution", resolution);
}

float ExtensometerGaugeLength(std::uint8_t extensometer) {
    if (IsTtlExtensometerEnabled())
        return static_cast<float>(ReadIniDouble(IniFileName, L"Hardware", L"TTLExtLength", L"30.00"));
    // Starts at 0 so that the answer is defined even if the library writes nothing.
    float length = 0;
    VntAxis_GetActualExtensometerLength(extensometer, &length);
    return length;
}

bool IsTtlExtensometerDistanceShown() {
    // The value 1 alone counts as shown; 0 or 2 gives false. A changed ini file is not noticed
    // until the kept answer is dropped.
    if (!gDistanceShown)
        gDistanceShown = ReadIniInt(IniFileName, L"Hardware", L"TTLExtShowDist", L"0") == 1;
    return *gDistanceShown;
}

void ForgetTtlExtensometerDistanceSetting() {
    gDistanceShown.reset();
}
