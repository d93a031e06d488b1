/*
 * Makes the four default channels and passes their input settings to the hardware.
 * configureHardware walks the channels, notes which long lists they call for, hands over four
 * texts for each and applies them together at the end. The two list flags live outside the
 * catalogue, so the free functions answer without creating it.
 */
#include "QuorbitChannelManager.h"

#include "HardwareLog.h"
#include "HardwareManager.h"

#include <algorithm>
#include <string>

namespace {

bool gEncoderTypesInUse = false;
bool gEncoderInterpolationsInUse = false;

// Decided by exclusion: any text other than these two counts as an encoder type, even an empty
// one.
bool IsEncoderInputType(const std::wstring& type) {
    return type != L"ChannelTTL" && type != L"ChannelAnalog";
}

bool IsLongInterpolation(const std::wstring& interpolation) {
    static constexpr const wchar_t* kLong[] = {L"AxInt4x", L"AxInt20x", L"AxInt40x", L"AxInt80x"};
    return std::any_of(std::begin(kLong), std::end(kLong),
                       [&interpolation](const wchar_t* key) { return interpolation == key; });
}

} // namespace

// The order is binding: OOP3d takes indexes 0 to 3 as X, Y, Z and Q and converts the resolution of
// index 3 from degrees to radians, so the channel in degrees must come last.
QuorbitChannelManager::QuorbitChannelManager() {
    addRecord(new QuorbitChannel(L"ChanL", false, true));
    addRecord(new QuorbitChannel(L"ChanD", true, false));
    addRecord(new QuorbitChannel(L"ChanE1", true, false));
    addRecord(new QuorbitChannel(L"ChanE2", false, false));
}

QuorbitChannelManager::RecordPtr QuorbitChannelManager::channelAt(std::int32_t index) {
    // Gives callers an empty pointer to test instead of passing a bad index to at.
    if (index < 0 || index >= size())
        return {};
    return at(index);
}

void QuorbitChannelManager::configureHardware() {
    HardwareManager& hardware = HardwareManager::instance();
    for (std::int32_t index = 0; index < kChannelCount; ++index) {
        const RecordPtr channel = channelAt(index);
        if (!channel) {
            HardwareLog::write("configureHardware: no channel " + std::to_string(index) +
                               " in the settings; its input settings were not passed on\n");
            continue;
        }
        const std::wstring inputType = channel->fieldText(L"ChannelInputType");
        if (IsEncoderInputType(inputType))
            gEncoderTypesInUse = true;
        const std::wstring interpolation = channel->fieldText(L"ChannelInterpolation");
        if (IsLongInterpolation(interpolation))
            gEncoderInterpolationsInUse = true;
        hardware.setChannelInputType(index, inputType);
        hardware.setChannelInterpolation(index, interpolation);
        hardware.setChannelStartupZero(index, channel->fieldText(L"ChannelStartupZero"));
        hardware.setChannelRefMarkDirection(index, channel->fieldText(L"ReferenceMarkDirection"));
    }
    // Runs once after the loop, even when a channel was skipped, so the channels that are present
    // still take effect.
    hardware.applyChannelSettings();
}

bool ChannelEncoderTypesInUse() {
    return gEncoderTypesInUse;
}

bool ChannelEncoderInterpolationsInUse() {
    return gEncoderInterpolationsInUse;
}

void ForgetChannelListFlags() {
    gEncoderTypesInUse = false;
    gEncoderInterpolationsInUse = false;
}

VANTREL_CATALOGUE_MADE(QuorbitChannelManager, QuorbitChannel);
