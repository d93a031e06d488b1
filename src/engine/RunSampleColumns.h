#pragma once

#include "SampleQueue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The sample fields that whole series read, packed beside a run's list, so that a series of a long run
// reads a few dense arrays instead of every sample through its pointer. Brought up to date with the
// list before each read: the samples it was read from are held (no new sample can take one's place)
// and compared with the list one by one, and from the first that differs on the fields are read again.
// Each field of a sample is read once: the intake fills them before the sample enters a run, and a
// sample whose time, load, distance or mass is to change is replaced in the list, not changed in place.
// One thread at a time, as its run.
class RunSampleColumns {
public:
    enum Field : unsigned { kTime = 1, kLoad = 2, kDistance = 4, kMass = 8 };

    // Holds the list's samples and reads the asked fields (a mask of Field) of each.
    void update(const std::vector<StreamMessagePtr>& samples, unsigned fields);

    std::size_t size() const { return m_held.size(); }
    // Each has size() values once its field was asked in the last update.
    const std::int32_t* time() const { return m_time.data(); }
    const float* load() const { return m_load.data(); }
    const float* distance() const { return m_distance.data(); }
    const float* mass() const { return m_mass.data(); }

private:
    std::vector<StreamMessagePtr> m_held;
    std::vector<std::int32_t> m_time;
    std::vector<float> m_load;
    std::vector<float> m_distance;
    std::vector<float> m_mass;
};
