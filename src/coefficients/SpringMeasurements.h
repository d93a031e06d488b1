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

// The approach line of a solid-length curve (distance to load): the orthogonal fit of the w samples that
// end w before the first sample of the step after `stepBound`, w a fifth of that index (at most 1000),
// with its centroid and the largest load deviation from it. A slope of 0 means no line.
void FitSolidLengthApproachLine(const CoefficientSampleList& samples, std::int32_t stepBound, double& meanDistance,
                                double& meanLoad, double& slope, double& worstDeviation);
// The steep line over the window's positions `from` to `to` - 1 (10 to 2000 of them); a slope of 0 means
// no line.
void FitSolidLengthSteepLine(const CoefficientSampleList& window, std::int32_t from, std::int32_t to,
                             double& meanDistance, double& meanLoad, double& slope);
