#pragma once

#include "CoefficientTestContext.h"

#include <cstdint>

// The free length of a spring on the run's samples `first` to `last`: scanned from the end where a
// tension test has the smaller distance (a compression test the larger) for the first load that reaches
// the free-length threshold. False without a test, a load direction or 20 samples in the range.
bool FindSpringFreeLength(const CoefficientSampleList& samples, std::int32_t first, std::int32_t last,
                          double& freeLength);
// The distance of the first sample from `from` on (the last seven before `to` not examined) whose load
// reaches [FreeLength] PercentThreshold of the load cell's capacity; false for a list under 51 samples.
bool ScanForLoadThreshold(const CoefficientSampleList& samples, std::int32_t from, std::int32_t to,
                          double& freeLength);
