#pragma once

#include "RunCurve.h"

#include <cstdint>

// The break-rate window search: the first window of `length` points from `first` on, before `stop`,
// whose orthogonal line fit (FitLineSlope on the points as 32-bit floats) falls at least as fast as
// `rate` (|slope| >= rate and slope < 0).
//
// Fitting every window costs `length` per position. The search slides the window's sums instead and
// rules a window out only where bounds on the rounding of those sums, of the fit's own moments and of
// its eigenvector arithmetic leave no doubt; every other window is fitted as written. The window found
// is therefore the one that fitting every window finds, for any curve. GUI thread, no shared state.

// The first qualifying window start in [first, stop), or -1.
std::int32_t FindBreakRateWindow(const CurveSeries& points, std::int32_t first, std::int32_t stop,
                                 std::int32_t length, double rate);

// Whether the fit of the window at `start` qualifies, fitted as written.
bool BreakRateWindowQualifies(const CurveSeries& points, std::int32_t start, std::int32_t length, double rate);

// The mean x and mean y of the window's points, summed in order.
void BreakRateWindowMeans(const CurveSeries& points, std::int32_t start, std::int32_t length, double& meanX,
                          double& meanY);
