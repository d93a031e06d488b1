#pragma once

#include "SmartCountedPtr.h"
#include "StreamMessage.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Vantrel::Platform {
class NamedMutex;
}

using StreamMessagePtr = SmartCountedPtr<StreamMessage>;

// One queue of samples between the threads that receive them and the GUI thread that drains them. The
// process has two, the board queue and the pipe queue, both guarded by the one named mutex
// "StreamMessagesLock"; neither has a bound. A producer appends what it has (one sample, or the batch a
// pipe turn brought) in one hold of the lock; the drain takes the whole batch in one hold of the lock and
// hands it on after releasing it, so a slow consumer never keeps the producers waiting.
class SampleQueue {
public:
    static constexpr const char* kLockName = "StreamMessagesLock";
    static constexpr std::uint32_t kLockTimeoutMs = 1000;

    // A queue of its own under the named mutex; for tests, which also choose the wait.
    SampleQueue(const char* lockName, std::uint32_t lockTimeoutMs);
    ~SampleQueue();
    SampleQueue(const SampleQueue&) = delete;
    SampleQueue& operator=(const SampleQueue&) = delete;

    // The two process-wide queues: made on first use, never destroyed.
    static SampleQueue& boardQueue();
    static SampleQueue& pipeQueue();

    // Appends at the back; false (the sample is not queued) when the lock was not had in time.
    bool append(StreamMessagePtr sample);
    // Appends every sample of `samples`, in order, in one hold of the lock and empties it; false (none is
    // queued, `samples` is left as it was) when the lock was not had in time.
    bool appendAll(std::vector<StreamMessagePtr>& samples);
    // Moves every queued sample, oldest first, to the back of `batch`; false (nothing moved) when the
    // lock was not had in time.
    bool takeAll(std::deque<StreamMessagePtr>& batch);

    Vantrel::Platform::NamedMutex& lock() { return *m_lock; }

private:
    SampleQueue(Vantrel::Platform::NamedMutex& sharedLock, std::uint32_t lockTimeoutMs);
    static SampleQueue* makeProcessQueue();

    std::unique_ptr<Vantrel::Platform::NamedMutex> m_ownLock;
    Vantrel::Platform::NamedMutex* m_lock;
    const std::uint32_t m_lockTimeoutMs;
    std::deque<StreamMessagePtr> m_samples;
};
