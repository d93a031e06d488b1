#pragma once

#include "SmartCountedPtr.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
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

// The samples of one step number in a list: its first and last index, and its last before the list's
// last sample; -1 where it has none.
struct SampleStepSpan {
    std::int32_t first = -1;
    std::int32_t last = -1;
    std::int32_t lastBeforeEnd = -1;
};

// The searches that a results computation repeats for result after result, answered from an index a
// memory of the list keeps: each step number's span (one pass over the samples) and each block's load
// range, so that a search scans only the blocks that can hold its answer. Each answers as the plain scan
// in order over the samples does. `of` is null without a memory of that list (the caller scans).
class SampleRunIndex {
public:
    static SampleRunIndex* of(const std::vector<SmartCountedPtr<StreamMessage>>& samples);

    // The span of the step number's samples.
    SampleStepSpan stepSpan(std::int32_t stepNo);
    // The first index whose step number is above `bound`; -1 when there is none.
    std::int32_t firstAboveStep(std::int32_t bound);
    // The first index from `from` up to `end` (excluded), or from `end` - 1 down to `from` when
    // `backwards`, whose load's magnitude reaches `threshold`; -1 when there is none.
    std::int32_t firstLoadReaching(std::int32_t from, std::int32_t end, double threshold, bool backwards);
    // The first index before `end` of the smallest load below `ceiling`; -1 when none is below it.
    std::int32_t firstSmallestLoad(std::int32_t end, double ceiling);

    static constexpr std::size_t kBlock = 1024;
    struct LoadRange {
        float low;
        float high;
        float magnitude;
    };

private:
    friend class SampleChannelMemory;
    explicit SampleRunIndex(const std::vector<SmartCountedPtr<StreamMessage>>& samples) : m_samples(samples) {}
    const std::vector<float>& loads();
    void readSteps();

    const std::vector<SmartCountedPtr<StreamMessage>>& m_samples;
    std::vector<LoadRange> m_loadRanges;
    bool m_stepsRead = false;
    std::vector<std::pair<std::int32_t, SampleStepSpan>> m_steps; // by step number
};
