/*
 * Copies the hardware counts into the channel records in two passes, and keeps the flag that tells
 * whether a readout is due. The poll itself does not look at that flag.
 */
#include "StandChannelPoll.h"

#include "HardwareManager.h"
#include "QuorbitChannelManager.h"

#include <string>
#include <vector>

namespace {
bool gReadoutDue = true;
}

void SetStandReadoutDue(bool due) {
    gReadoutDue = due;
}

bool StandReadoutDue() {
    return gReadoutDue;
}

void PollStandChannels() {
    HardwareManager& hardware = HardwareManager::instance();
    std::vector<std::int32_t> counts;
    const std::int32_t channelCount = hardware.channelCount();
    // All axes are read before a record is changed; the index in counts is the axis number.
    for (std::int32_t axis = 0; axis < channelCount; ++axis)
        counts.push_back(hardware.readChannel(axis));
    QuorbitChannelManager& channels = QuorbitChannelManager::instance();
    for (std::size_t axis = 0; axis < counts.size(); ++axis) {
        const QuorbitChannelManager::RecordPtr channel = channels.channelAt(static_cast<std::int32_t>(axis));
        // A record without the count field is skipped, so the poll never adds it.
        if (channel && channel->holdsField(L"ChannelCurrentCount"))
            channel->setFieldText(L"ChannelCurrentCount", std::to_wstring(counts[axis]));
    }
}
