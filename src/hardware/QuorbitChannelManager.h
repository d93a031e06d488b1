#pragma once

#include "QuorbitChannel.h"
#include "SettingsCatalogue.h"

// The four input channels "ChanL" (load), "ChanD" (distance), "ChanE1" and "ChanE2", in that order; a
// section of the settings file ("channelManager"). A channel's index is the axis number handed to the
// hardware manager. GUI thread only.
class QuorbitChannelManager : public SettingsCatalogue<QuorbitChannelManager, QuorbitChannel> {
public:
    static constexpr std::int32_t kChannelCount = 4;

    QuorbitChannelManager();

    std::wstring elementName() const override { return L"channelManager"; }

    // Hands the input type, interpolation, start-up zero and reference-mark direction of channels 0 to
    // 3 to the hardware, then has it apply them once. An encoder input type or a long interpolation
    // raises the list flags below. A loaded catalogue that lacks a channel skips it (logged).
    void configureHardware();

    // The channel at `index`, or an empty pointer when the catalogue holds fewer.
    RecordPtr channelAt(std::int32_t index);
};

// Raised by configureHardware and never lowered: the settings pages then offer the long lists of
// encoder input types and of interpolations.
bool ChannelEncoderTypesInUse();
bool ChannelEncoderInterpolationsInUse();
// Lowers both; for tests.
void ForgetChannelListFlags();

VANTREL_CATALOGUE_EXTERN(QuorbitChannelManager, QuorbitChannel);
