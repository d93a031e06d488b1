/*
 * Counts samples in one atomic and raises it before waking the main loop, so no wake precedes its
 * count.
 */
#include "QueuedSampleCount.h"

#include "MainLoopWake.h"

#include <atomic>

namespace {

std::atomic<std::uint64_t> gQueuedSamples{0};

} // namespace

std::uint64_t SamplesQueuedSoFar() {
    return gQueuedSamples.load(std::memory_order_acquire);
}

void CountQueuedSample() {
    gQueuedSamples.fetch_add(1, std::memory_order_release);
    MainLoopWake::wake();
}
