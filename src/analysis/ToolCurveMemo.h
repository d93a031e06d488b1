#pragma once

#include "KvCoefficient.h"
#include "KvRun.h"

#include <cstdint>

// What the tools' drawing and drag edits ask of the selected run on every pass, kept between passes so
// that a frame does not scan the run: the vertical range of the graph kind's curve, the fractional
// sample index where a coefficient's scope lies, and the series the values at an index are read from.
// Kept while the run's samples (CurveSeriesKeeper's check), the load direction, the shape parameters and
// divisors and the test's step count stay; the answers are those of RunSeriesRange and RunCoefficientPoint. A scope anchored on another result is located
// afresh each time, since that result moves with its own computation. GUI thread only.

// RunSeriesRange of the run for the graph kind.
bool ToolSeriesRange(const KvRun& run, std::int32_t graphKind, double& minimum, double& maximum);
// RunCoefficientPoint's index of the coefficient's scope (0 start, 1 end) for the graph kind.
bool ToolScopeIndex(const KvRun& run, KvCoefficient& coefficient, std::int32_t positionIndex,
                    std::int32_t graphKind, double& index);
// RunValuesAtIndex's x and y on the graph kind's series, a series kept for each graph kind (the views of
// a pane show the run on several); false where it finds none.
bool ToolValuesAtIndex(const KvRun& run, std::int32_t graphKind, double index, double& x, double& y);
// Drops everything kept.
void ForgetToolCurveMemo();
