#pragma once

#include <cstdint>

// The controller's sampling rate as the pre-test step last set it, truncated to whole samples a second,
// and the millisecond tick at which it was set; the sample intake reads both. GUI thread only.
struct RecordedSamplingRate {
    std::int32_t rate = 0;
    std::uint32_t tick = 0;
};

void RecordSamplingRate(double rate);
RecordedSamplingRate LastRecordedSamplingRate();
