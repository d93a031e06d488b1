#pragma once

#include "SampleQueue.h"

#include <cstddef>
#include <cstdint>

// The one maker of counted samples: the record and its count share one 68-byte block (CountedSampleBlock),
// taken from large pooled chunks, so a run of millions of samples costs little more than the records. Any
// thread may make a sample and any thread may drop the last reference; a chunk whose samples are all
// gone goes back to the system.
StreamMessagePtr MakeSample(const StreamMessage& record = StreamMessage());

// What the pool holds now, for the memory accounting and its tests.
struct SamplePoolStats {
    std::size_t liveSamples = 0;
    std::size_t chunks = 0;
    // Bytes taken from the system for the chunks.
    std::size_t chunkBytes = 0;
};
SamplePoolStats SamplePoolNow();
