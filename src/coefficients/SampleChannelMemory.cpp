#include "SampleChannelMemory.h"

#include "StreamMessage.h"

#include <array>

namespace {

struct Remembered {
    const std::vector<SmartCountedPtr<StreamMessage>>* samples = nullptr;
    std::array<std::vector<float>, 3> channels;
};

thread_local Remembered tRemembered;

} // namespace

SampleChannelMemory::SampleChannelMemory(const std::vector<SmartCountedPtr<StreamMessage>>& samples) {
    if (tRemembered.samples)
        return;
    tRemembered.samples = &samples;
    m_owns = true;
}

SampleChannelMemory::~SampleChannelMemory() {
    if (m_owns)
        tRemembered = Remembered();
}

SampleChannelReader::SampleChannelReader(const std::vector<SmartCountedPtr<StreamMessage>>& samples,
                                         SampleChannel channel)
    : m_samples(samples), m_channel(channel) {
    if (tRemembered.samples != &samples)
        return;
    m_kept = &tRemembered.channels[static_cast<std::size_t>(channel)];
    if (m_kept->capacity() < samples.size())
        m_kept->reserve(samples.size());
}

float SampleChannelReader::read(std::size_t i) const {
    const StreamMessage& sample = *m_samples[i];
    switch (m_channel) {
    case SampleChannel::Load:
        return sample.m_l;
    case SampleChannel::CorrectedDistance:
        return sample.m_fd;
    default:
        return sample.m_e2;
    }
}
