#pragma once

#include <cstdint>

// How many samples the process's sample queues have taken so far, read without their lock: a reader that
// finds the same count as before knows that no sample came in between. Any thread.
std::uint64_t SamplesQueuedSoFar();

// Counts one sample queued and wakes an idle main loop; the queues call it for each sample they take.
void CountQueuedSample();
