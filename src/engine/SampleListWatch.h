#pragma once

#include "SampleQueue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class KvRun;

// The sample list something kept was made from, and how much of its start is still what was read. The
// fields read of a sample never change in place (the intake fills them before the sample enters a run,
// and a sample whose time, load, distance or mass is to change is replaced in the list).
// A run's own list is followed by the run's member stamp (KvRun::memberStamp), which stays while samples
// are only added at its end or marked: nothing is held per sample, and a list handed out for changing
// counts as read anew. Any other list's samples are held, so that none is freed and its place taken by a new
// one, and compared with the list one by one at every take. One thread at a time.
class SampleListWatch {
public:
    // Takes the list's samples and gives how many at its start are those taken last. `owner` is the run
    // whose own list it is, or null.
    std::size_t take(const std::vector<StreamMessagePtr>& samples, const KvRun* owner);
    // Stays while the samples taken stay those taken before, and moves, never to a value it had or any
    // other watch has, when they change; 0 before the first take.
    std::uint64_t version() const { return m_version; }
    std::size_t size() const { return m_size; }
    // The last take was of the run's own list, which has changed since only by samples added at its end.
    bool follows(const std::vector<StreamMessagePtr>& samples, const KvRun& owner) const;
    void forget();

private:
    std::size_t takeRunList(const std::vector<StreamMessagePtr>& samples, const KvRun& owner);
    std::size_t takeAnyList(const std::vector<StreamMessagePtr>& samples);
    void moveVersion();

    std::uint64_t m_version = 0;
    std::size_t m_size = 0;
    // A list of no run: its samples as taken.
    std::vector<StreamMessagePtr> m_held;
    // A run's own list: the list, its member stamp, and the first and last sample taken (a check that
    // the stamp is kept as promised); 0 stamp for a list of no run.
    const std::vector<StreamMessagePtr>* m_list = nullptr;
    std::uint64_t m_memberStamp = 0;
    const StreamMessage* m_first = nullptr;
    const StreamMessage* m_last = nullptr;
};
