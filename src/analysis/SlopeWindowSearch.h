#pragma once

#include "RunCurve.h"

#include <cstdint>

// The window searches of the slope results. A window is fitted with the trimmed fit only where a bound
// on the slope of any fit that drops a tenth of its points, taken from sums slid along the series with
// their rounding (exact sums where the points lie on a binary grid), can still beat the best slope found
// by more than a quarter of the tie width; the windows go from the largest bound down, and blocks of
// neighbouring windows are bounded as one first. A window in which the curve falls three samples running
// is found in one pass, nothing built ahead.
// Equal results, as against fitting every window in order: the same window, its fit the same; where two
// windows' slopes agree to 1e-9 of the larger, either may be the one taken (not bit for bit the earlier,
// as the plain search's own rounding would pick). GUI thread.

// The steepest trimmed fit of `length` points starting between `start` and the curve's largest y
// before `end` (the end point itself is not looked at), over windows whose first y reaches a twentieth
// of that largest y; three falls at index j go on at j + 2. Only a positive slope wins, the earlier on a
// tie. `first` and `last` (= first + length) are 0 when no window wins.
void FindSteepestFitWindow(std::int32_t start, std::int32_t end, std::int32_t length, const CurveSeries& series,
                           std::int32_t& first, std::int32_t& last);

// The steepest window of `length` points inside the steepest fifth (by chord) of the rise from the
// smallest to the largest y among the points `from` .. `to` - 1. The first window with three falls ends
// the search. `first` and `last` (= first + length) are 0 when no window wins.
void FindModulusWindow(std::int32_t from, std::int32_t to, std::int32_t length, const CurveSeries& series,
                       std::int32_t& first, std::int32_t& last);

// The elastic slope of a curve for the point results: the modulus window in the rise before the point of
// largest |y|, regressed by least squares. False below 60 points, without a window, for a window over
// 9998 points, or for a fit that fails or comes out flatter than 1e-9 (x on y). Writes the
// "basic data.  smaxi: " line to the debug log once it has the largest point.
bool FindLinearRegionSlope(const CurveSeries& series, double& slope, SeriesPoint& mean, std::int32_t& first,
                           std::int32_t& last);

// Runs whose windows times their length stay within `work`, and by default the runs whose windows are
// at most 256 points long where the bounds leave few of them open, are searched exactly as above; the
// others rank their windows by an approximate trimmed slope taken from moments slid along the series
// and fit exactly only the leading windows and their close rivals: the window reported is then one
// whose own trimmed fit comes within about 1e-4 of the steepest. A negative `work` restores the default; tests set 0 to compare the ranked
// search at every length.
void SetExactSlopeSearchWork(std::int64_t work);
