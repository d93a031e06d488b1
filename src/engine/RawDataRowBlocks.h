#pragma once

#include "NimbralOSFileForWriting.h"
#include "SmartCountedPtr.h"
#include "SampleQueue.h"

#include <cstdint>
#include <functional>
#include <vector>

// The raw-data export's lines of every sample with a non-zero cc, oldest first, gathered in one buffer
// and written to the file in large blocks: the bytes of KvTest::writeRawDataRows for each sample in
// turn. `afterEachSample` (may be empty) is called after each sample, written or not. Runs on the export
// worker.
void WriteRawDataRowBlocks(const SmartCountedPtr<NimbralOSFileForWriting>& file,
                           const std::vector<StreamMessagePtr>& samples, std::int32_t startTime,
                           bool withStressStrain, const std::function<void()>& afterEachSample);
