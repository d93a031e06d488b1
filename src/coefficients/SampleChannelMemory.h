#pragma once

#include "SmartCountedPtr.h"

#include <cstddef>
#include <vector>

class StreamMessage;

// The float channels of a sample that the searches over a run read most.
enum class SampleChannel { Load, CorrectedDistance, Mass };

// While one lives, the sample list it names stays as it is (a results computation), and what the
// searches over that list read of a channel is kept, so that the next search over it reads one array
// instead of every sample through its pointer. One list at a time: a memory opened while another lives
// keeps nothing. Per thread.
class SampleChannelMemory {
public:
    explicit SampleChannelMemory(const std::vector<SmartCountedPtr<StreamMessage>>& samples);
    ~SampleChannelMemory();
    SampleChannelMemory(const SampleChannelMemory&) = delete;
    SampleChannelMemory& operator=(const SampleChannelMemory&) = delete;

private:
    bool m_owns = false;
};

// A channel's values of a sample list, the same as read from the samples; read from what a memory of
// that list kept where it reaches, and kept as they are read in order from the first sample.
class SampleChannelReader {
public:
    SampleChannelReader(const std::vector<SmartCountedPtr<StreamMessage>>& samples, SampleChannel channel);

    float at(std::size_t i) {
        if (m_kept && i < m_kept->size())
            return (*m_kept)[i];
        const float value = read(i);
        if (m_kept && i == m_kept->size())
            m_kept->push_back(value);
        return value;
    }

private:
    float read(std::size_t i) const;

    const std::vector<SmartCountedPtr<StreamMessage>>& m_samples;
    SampleChannel m_channel;
    std::vector<float>* m_kept = nullptr;
};
