#include "RunSampleColumns.h"

#include "KvRun.h"
#include "StreamMessage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The column cut back to the samples still the same, then read on for the rest when asked.
template <class Value>
void Refresh(std::vector<Value>& column, std::size_t same, bool asked, const std::vector<StreamMessagePtr>& samples,
             Value StreamMessage::*field) {
    if (column.size() > same)
        column.resize(same);
    if (!asked)
        return;
    if (column.empty())
        column.reserve(samples.size());
    for (std::size_t i = column.size(); i < samples.size(); ++i)
        column.push_back((*samples[i]).*field);
}

// The index of a field's ranges.
std::size_t RangeSlot(RunSampleColumns::Field field) {
    switch (field) {
    case RunSampleColumns::kTime:
        return 0;
    case RunSampleColumns::kLoad:
        return 1;
    case RunSampleColumns::kDistance:
        return 2;
    default:
        return 3;
    }
}

// Extends the ranges over the whole blocks of `count` values; NaN makes a block cover everything.
template <class Value>
void ExtendRanges(std::vector<RunSampleColumns::ValueRange>& ranges, std::size_t count, Value&& valueAt) {
    constexpr std::size_t kBlock = RunSampleColumns::kRangeBlock;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    for (std::size_t first = ranges.size() * kBlock; first + kBlock < count; first += kBlock) {
        double low = valueAt(first);
        double high = low;
        bool unordered = std::isnan(low);
        for (std::size_t i = first + 1; i <= first + kBlock; ++i) {
            const double value = valueAt(i);
            unordered = unordered || std::isnan(value);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        ranges.push_back(unordered ? RunSampleColumns::ValueRange{-kInfinity, kInfinity}
                                   : RunSampleColumns::ValueRange{low, high});
    }
}

} // namespace

void RunSampleColumns::keepRanges(std::size_t same) {
    // Block b reads the samples up to (b + 1) * kRangeBlock.
    const std::size_t whole = same > kRangeBlock ? (same - 1) / kRangeBlock : 0;
    for (std::vector<ValueRange>& ranges : m_ranges)
        if (ranges.size() > whole)
            ranges.resize(whole);
}

const std::vector<RunSampleColumns::ValueRange>& RunSampleColumns::blockRanges(Field field) const {
    std::vector<ValueRange>& ranges = m_ranges[RangeSlot(field)];
    switch (field) {
    case kTime: {
        const std::int32_t* const time = m_time.data();
        ExtendRanges(ranges, m_time.size(), [time](std::size_t i) {
            return (static_cast<double>(time[i]) - static_cast<double>(time[0])) / 1000.0;
        });
        break;
    }
    case kLoad:
        ExtendRanges(ranges, m_load.size(), [this](std::size_t i) { return static_cast<double>(m_load[i]); });
        break;
    case kDistance:
        ExtendRanges(ranges, m_distance.size(),
                     [this](std::size_t i) { return static_cast<double>(m_distance[i]); });
        break;
    default:
        ExtendRanges(ranges, m_mass.size(), [this](std::size_t i) { return static_cast<double>(m_mass[i]); });
    }
    return ranges;
}

void RunSampleColumns::update(const std::vector<StreamMessagePtr>& samples, unsigned fields, const KvRun* owner) {
    const std::size_t same = m_watch.take(samples, owner);
    keepRanges(same);
    Refresh(m_time, same, (fields & kTime) != 0, samples, &StreamMessage::m_ts);
    Refresh(m_load, same, (fields & kLoad) != 0, samples, &StreamMessage::m_l);
    Refresh(m_distance, same, (fields & kDistance) != 0, samples, &StreamMessage::m_fd);
    Refresh(m_mass, same, (fields & kMass) != 0, samples, &StreamMessage::m_e2);
}

void RunSampleColumns::sampleAdded(const std::vector<StreamMessagePtr>& samples, const KvRun& owner) {
    // Once the list changed otherwise, packing it all here would only move the cost into the intake.
    if (samples.size() != 1 && !m_watch.follows(samples, owner))
        return;
    update(samples, kAllFields, &owner);
    // A block just completed: its ranges too, so that no read of a long run makes them all at once.
    if (size() > kRangeBlock && (size() - 1) % kRangeBlock == 0)
        for (const Field field : {kTime, kLoad, kDistance, kMass})
            blockRanges(field);
}

std::uint64_t KvRun::sampleVersion() const {
    return sampleColumns(0).version();
}

const RunSampleColumns& KvRun::sampleColumns(unsigned fields) const {
    if (!m_sampleColumns)
        m_sampleColumns = std::make_unique<RunSampleColumns>();
    m_sampleColumns->update(m_samples, fields, this);
    return *m_sampleColumns;
}
