#pragma once

#include "SampleMaker.h"
#include "StreamMessage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The demonstration stage's pull at 1 kHz, sample `index` of it: the distance rising steadily, the load
// rising to a plateau, with the stand's input word.
inline StreamMessagePtr StagePullSample(std::size_t index, std::int32_t inputs = 0) {
    StreamMessagePtr sample = MakeSample();
    sample->m_ts = static_cast<std::int32_t>(index);
    const float distance = 0.002f * static_cast<float>(index);
    sample->m_d = distance;
    sample->m_fd = distance;
    sample->m_l = std::min(120.0f, 40.0f * distance);
    sample->m_i = inputs;
    sample->m_cc = 1;
    return sample;
}
