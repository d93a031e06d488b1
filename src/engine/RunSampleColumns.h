#pragma once

#include "SampleListWatch.h"
#include "SampleQueue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The sample fields that whole series read, packed beside a run's list, so that a series of a long run
// reads a few dense arrays instead of every sample through its pointer. Brought up to date with the
// list before each read (SampleListWatch): from the first sample that differs from those it was read
// from, the fields are read again; each field of a sample is read once. A run's own list is packed as
// its samples arrive, so that the first read of a long run finds it packed. One thread at a time, as its
// run.
class RunSampleColumns {
public:
    enum Field : unsigned { kTime = 1, kLoad = 2, kDistance = 4, kMass = 8 };
    static constexpr unsigned kAllFields = kTime | kLoad | kDistance | kMass;

    // Holds the list's samples and reads the asked fields (a mask of Field) of each; `owner` is the run
    // whose own list it is, or null.
    void update(const std::vector<StreamMessagePtr>& samples, unsigned fields, const KvRun* owner = nullptr);
    // A sample was added at the end of the run's own list: every field of it is packed while the columns
    // follow the list (or it is the list's first), else the next update reads what it lacks.
    void sampleAdded(const std::vector<StreamMessagePtr>& samples, const KvRun& owner);

    std::size_t size() const { return m_watch.size(); }
    // SampleListWatch::version of the samples read.
    std::uint64_t version() const { return m_watch.version(); }
    // Each has size() values once its field was asked in the last update.
    const std::int32_t* time() const { return m_time.data(); }
    const float* load() const { return m_load.data(); }
    const float* distance() const { return m_distance.data(); }
    const float* mass() const { return m_mass.data(); }

    // The smallest and largest value of a field (time in seconds since the first sample) over each block
    // of kRangeBlock segments: block b spans the samples b * kRangeBlock to (b + 1) * kRangeBlock, both
    // included, so a segment that passes a value lies in one block whose range holds it. Only whole
    // blocks; made when first asked after an update that asked the field (a run's own list: as each
    // block's samples arrive), kept while the samples they cover stay. A block holding a NaN covers every
    // value.
    struct ValueRange {
        double low = 0.0;
        double high = 0.0;
    };
    static constexpr std::size_t kRangeBlock = 64;
    const std::vector<ValueRange>& blockRanges(Field field) const;

private:
    // Drops the ranges of the blocks that reach past the first `same` samples.
    void keepRanges(std::size_t same);
    SampleListWatch m_watch;
    std::vector<std::int32_t> m_time;
    std::vector<float> m_load;
    std::vector<float> m_distance;
    std::vector<float> m_mass;
    // Per field (kTime, kLoad, kDistance, kMass in that order).
    mutable std::vector<ValueRange> m_ranges[4];
};
