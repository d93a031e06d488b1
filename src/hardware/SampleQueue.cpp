#include "SampleQueue.h"

#include "QueuedSampleCount.h"

#include "NamedMutex.h"

#include <algorithm>
#include <iterator>

using Vantrel::Platform::NamedMutex;
using Vantrel::Platform::NamedMutexHold;

namespace {

// Both queues wait on one lock. Samples cross threads in the queues until the process ends, so neither
// the lock nor the queues are ever destroyed.
NamedMutex& StreamMessagesLock() {
    static NamedMutex* const lock = new NamedMutex(SampleQueue::kLockName);
    return *lock;
}

} // namespace

SampleQueue::SampleQueue(const char* lockName, std::uint32_t lockTimeoutMs)
    : m_ownLock(std::make_unique<NamedMutex>(lockName)), m_lock(m_ownLock.get()),
      m_lockTimeoutMs(lockTimeoutMs) {}

SampleQueue::SampleQueue(NamedMutex& sharedLock, std::uint32_t lockTimeoutMs)
    : m_lock(&sharedLock), m_lockTimeoutMs(lockTimeoutMs) {}

SampleQueue::~SampleQueue() = default;

SampleQueue* SampleQueue::makeProcessQueue() {
    return new SampleQueue(StreamMessagesLock(), kLockTimeoutMs);
}

SampleQueue& SampleQueue::boardQueue() {
    static SampleQueue* const queue = makeProcessQueue();
    return *queue;
}

SampleQueue& SampleQueue::pipeQueue() {
    static SampleQueue* const queue = makeProcessQueue();
    return *queue;
}

bool SampleQueue::append(StreamMessagePtr sample) {
    const NamedMutexHold hold(*m_lock, m_lockTimeoutMs);
    if (!hold.held())
        return false;
    m_samples.push_back(std::move(sample));
    CountQueuedSample();
    return true;
}

bool SampleQueue::appendAll(std::vector<StreamMessagePtr>& samples) {
    if (samples.empty())
        return true;
    const NamedMutexHold hold(*m_lock, m_lockTimeoutMs);
    if (!hold.held())
        return false;
    for (StreamMessagePtr& sample : samples) {
        m_samples.push_back(std::move(sample));
        CountQueuedSample();
    }
    samples.clear();
    return true;
}

bool SampleQueue::takeAll(std::deque<StreamMessagePtr>& batch) {
    const NamedMutexHold hold(*m_lock, m_lockTimeoutMs);
    if (!hold.held())
        return false;
    // An empty batch takes the queue's storage whole: the drain costs the same for one sample or a frame's.
    if (batch.empty()) {
        batch.swap(m_samples);
        return true;
    }
    std::move(m_samples.begin(), m_samples.end(), std::back_inserter(batch));
    m_samples.clear();
    return true;
}
