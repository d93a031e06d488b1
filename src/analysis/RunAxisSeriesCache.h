#pragma once

#include "CurveSeriesKeeper.h"

#include <cstdint>

// The input-axis series of the run being computed, built once for all its coefficients and kept while
// the samples, the load direction and the shape they are built with stay (CurveSeriesKeeper). GUI thread.
class RunAxisSeriesCache {
public:
    static RunAxisSeriesCache& instance();

    // BuildAxisSeries of the kind, kept; null when it fails.
    const CurveSeries* axisSeries(std::int32_t kind, const CoefficientSampleList& samples,
                                  std::int32_t direction, const RunShapeParameters& shape);
    void clear();

private:
    // Room for every kind in both directions and a few shapes: a series handed out stays while the run's
    // other coefficients ask for theirs.
    CurveSeriesKeeper m_keeper{64};
};
