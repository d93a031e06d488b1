/*
 * Keeps, per thread, the channel values and the search index of one sample list, so that repeated
 * searches needn't follow every sample pointer again. A SampleChannelMemory opens and clears this
 * state; readers and the index find it by comparing the list's address. Readers fill a channel in
 * order, and the load searches complete that same array before cutting it into blocks with known
 * ranges. Step spans are gathered in one pass on first use. The list must not change while the
 * memory lives, since neither values nor spans are read again.
 */
#include "SampleChannelMemory.h"

#include "StreamMessage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The list is known by address and not owned. The array has one slot per SampleChannel value, so a
// new channel needs a larger array.
struct Remembered {
    const std::vector<SmartCountedPtr<StreamMessage>>* samples = nullptr;
    std::array<std::vector<float>, 3> channels;
    std::unique_ptr<SampleRunIndex> index;
};

thread_local Remembered tRemembered;

} // namespace

SampleChannelMemory::SampleChannelMemory(const std::vector<SmartCountedPtr<StreamMessage>>& samples) {
    // An inner memory leaves the outer one's state alone, and m_owns stays false so that its
    // destructor does too.
    if (tRemembered.samples)
        return;
    tRemembered.samples = &samples;
    tRemembered.index.reset(new SampleRunIndex(samples));
    m_owns = true;
}

SampleChannelMemory::~SampleChannelMemory() {
    // This frees the index and empties the channels, so pointers from SampleRunIndex::of and
    // readers of this list must not be used afterwards.
    if (m_owns)
        tRemembered = Remembered();
}

SampleChannelReader::SampleChannelReader(const std::vector<SmartCountedPtr<StreamMessage>>& samples,
                                         SampleChannel channel)
    : m_samples(samples), m_channel(channel) {
    // For another list m_kept stays null, and each read goes to the sample itself.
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

SampleRunIndex* SampleRunIndex::of(const std::vector<SmartCountedPtr<StreamMessage>>& samples) {
    return tRemembered.samples == &samples ? tRemembered.index.get() : nullptr;
}

const std::vector<float>& SampleRunIndex::loads() {
    std::vector<float>& kept = tRemembered.channels[static_cast<std::size_t>(SampleChannel::Load)];
    SampleChannelReader reader(m_samples, SampleChannel::Load);
    // Starts where earlier readers stopped; each call appends one value to kept, because i equals
    // its size.
    for (std::size_t i = kept.size(); i < m_samples.size(); ++i)
        reader.at(i);
    if (!m_loadRanges.empty() || kept.size() < kBlock)
        return kept;
    // NaN loads reach no threshold and are below nothing, so they widen no range.
    m_loadRanges.reserve(kept.size() / kBlock);
    // Only full blocks get a range: 2500 samples give two, and the last 452 are always scanned
    // singly.
    for (std::size_t first = 0; first + kBlock <= kept.size(); first += kBlock) {
        LoadRange range{kept[first], kept[first], std::fabs(kept[first])};
        for (std::size_t i = first; i < first + kBlock; ++i) {
            const float load = kept[i];
            // A block that begins with NaN takes its first real load as the start of the range; a
            // block of nothing but NaN keeps NaN.
            if (std::isnan(range.low))
                range = {load, load, std::fabs(load)};
            range.low = load < range.low ? load : range.low;
            range.high = load > range.high ? load : range.high;
            range.magnitude = std::fabs(load) > range.magnitude ? std::fabs(load) : range.magnitude;
        }
        m_loadRanges.push_back(range);
    }
    return kept;
}

std::int32_t SampleRunIndex::firstLoadReaching(std::int32_t from, std::int32_t end, double threshold,
                                               bool backwards) {
    const std::vector<float>& load = loads();
    const auto reaches = [&](std::int32_t i) {
        return std::fabs(static_cast<double>(load[static_cast<std::size_t>(i)])) >= threshold;
    };
    // A block whose largest magnitude is below the threshold (or NaN throughout) holds no answer.
    const auto skips = [&](std::int32_t i) {
        const std::size_t block = static_cast<std::size_t>(i) / kBlock;
        // The negated comparison also skips a NaN magnitude, which a plain less-than would not.
        return block < m_loadRanges.size() && !(static_cast<double>(m_loadRanges[block].magnitude) >= threshold);
    };
    constexpr auto kStride = static_cast<std::int32_t>(kBlock);
    if (!backwards) {
        for (std::int32_t i = std::max(from, 0); i < end;) {
            // Skips only from a block's start and when the whole block lies before end. From 1000
            // to 3000, 1000 to 1023 are checked singly, 1024 to 2047 may be skipped, and the rest
            // is checked singly, as 2048 + 1024 exceeds 3000.
            if (i % kStride == 0 && i + kStride <= end && skips(i)) {
                i += kStride;
                continue;
            }
            if (reaches(i))
                return i;
            ++i;
        }
        return -1;
    }
    for (std::int32_t i = end - 1; i >= from && i >= 0;) {
        // Going down, a block is entered at its last index: at 2047 the step leads to 1023,
        // provided from is at most 1024.
        if ((i + 1) % kStride == 0 && i + 1 - kStride >= from && skips(i)) {
            i -= kStride;
            continue;
        }
        if (reaches(i))
            return i;
        --i;
    }
    return -1;
}

std::int32_t SampleRunIndex::firstSmallestLoad(std::int32_t end, double ceiling) {
    const std::vector<float>& load = loads();
    double lowest = ceiling;
    std::int32_t lowestAt = -1;
    constexpr auto kStride = static_cast<std::int32_t>(kBlock);
    for (std::int32_t i = 0; i < end;) {
        const std::size_t block = static_cast<std::size_t>(i) / kBlock;
        // A block none of whose loads is below the lowest so far changes nothing of a scan in order.
        if (i % kStride == 0 && i + kStride <= end && block < m_loadRanges.size() &&
            !(static_cast<double>(m_loadRanges[block].low) < lowest)) {
            i += kStride;
            continue;
        }
        const double value = load[static_cast<std::size_t>(i)];
        // Strictly less keeps the first of equal loads: with ceiling 5, the loads 7, 3, 3, 4 give
        // index 1.
        if (value < lowest) {
            lowest = value;
            lowestAt = i;
        }
        ++i;
    }
    return lowestAt;
}

void SampleRunIndex::readSteps() {
    if (m_stepsRead)
        return;
    m_stepsRead = true;
    const std::int32_t count = static_cast<std::int32_t>(m_samples.size());
    SampleStepSpan* span = nullptr;
    std::int32_t spanStep = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t stepNo = m_samples[static_cast<std::size_t>(i)]->m_sn;
        // Neighbouring samples mostly share a step, so the search runs only when the number
        // changes. It also sets span anew after an insert, which may move the entries.
        if (!span || stepNo != spanStep) {
            auto at = std::lower_bound(m_steps.begin(), m_steps.end(), stepNo,
                                       [](const auto& entry, std::int32_t key) { return entry.first < key; });
            if (at == m_steps.end() || at->first != stepNo)
                at = m_steps.insert(at, {stepNo, SampleStepSpan{i, i, -1}});
            span = &at->second;
            spanStep = stepNo;
        }
        span->last = i;
        // For step numbers 1, 1, 2, 1, step 1 gets first 0, last 3 and lastBeforeEnd 1.
        if (i < count - 1)
            span->lastBeforeEnd = i;
    }
}

SampleStepSpan SampleRunIndex::stepSpan(std::int32_t stepNo) {
    readSteps();
    const auto at = std::lower_bound(m_steps.begin(), m_steps.end(), stepNo,
                                     [](const auto& entry, std::int32_t key) { return entry.first < key; });
    return at != m_steps.end() && at->first == stepNo ? at->second : SampleStepSpan{};
}

std::int32_t SampleRunIndex::firstAboveStep(std::int32_t bound) {
    readSteps();
    std::int32_t first = -1;
    // The entries are ordered by step number, not by position, so all must be looked at: if step 3
    // starts at 10 and step 5 at 4, bound 2 gives 4.
    for (const auto& [stepNo, span] : m_steps)
        if (stepNo > bound && (first < 0 || span.first < first))
            first = span.first;
    return first;
}
