#pragma once

#include "RunCurve.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// The input-axis series of the run being computed, built once for all its coefficients: keyed by the
// run (its first sample and sample count), the data kind, the load direction and the shape parameters.
// A different run drops every series kept; their storage is built into again, since at millions of samples
// fresh pages cost more than the points. GUI thread.
class RunAxisSeriesCache {
public:
    static RunAxisSeriesCache& instance();

    // BuildAxisSeries of the kind, kept; null when it fails.
    const CurveSeries* axisSeries(std::int32_t kind, const CoefficientSampleList& samples,
                                  std::int32_t direction, const RunShapeParameters& shape);
    void clear();

private:
    struct Entry {
        std::int32_t kind;
        std::int32_t direction;
        RunShapeParameters shape;
        bool built;
        CurveSeries series;
    };

    // Held, so that no later run's first sample can take its address while its series are kept.
    StreamMessagePtr m_first;
    std::size_t m_count = 0;
    // A deque, so that a series handed out stays in place while others are added.
    std::deque<Entry> m_entries;
    // The storage of series dropped, emptied.
    std::vector<CurveSeries> m_spare;
};
