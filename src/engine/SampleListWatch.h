#pragma once

#include "SampleQueue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class KvRun;

// The sample list something kept was made from. Its samples are held, so that none is freed and its
// place taken by a new one, and compared with the list one by one; the fields read of a sample never
// change in place (the intake fills them before the sample enters a run, and a sample whose time, load,
// distance or mass is to change is replaced in the list). A run's own list is compared only once its
// stamp (KvRun::sampleStamp), length, storage, first or last sample moved: repeated reads of an
// unchanged run cost no pass over it. One thread at a time.
class SampleListWatch {
public:
    // Takes the list's samples and gives how many at its start are those taken last. `owner` is the run
    // whose own list it is, or null.
    std::size_t take(const std::vector<StreamMessagePtr>& samples, const KvRun* owner);
    // Stays while the samples taken stay those taken before, and moves, never to a value it had or any
    // other watch has, when they change; 0 before the first take.
    std::uint64_t version() const { return m_version; }
    std::size_t size() const { return m_held.size(); }
    void forget();

private:
    std::uint64_t m_version = 0;
    std::vector<StreamMessagePtr> m_held;
    const std::vector<StreamMessagePtr>* m_list = nullptr;
    const StreamMessagePtr* m_storage = nullptr;
    // 0 for a list of no run: such a list is compared at every take.
    std::uint64_t m_stamp = 0;
};
