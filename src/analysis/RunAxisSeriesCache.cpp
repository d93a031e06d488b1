/*
 * Serves input-axis series from one process-wide keeper: the axis kind is translated to a graph
 * kind, and the keeper is asked for the series of that graph kind.
 */
#include "RunAxisSeriesCache.h"

RunAxisSeriesCache& RunAxisSeriesCache::instance() {
    static RunAxisSeriesCache cache;
    return cache;
}

const CurveSeries* RunAxisSeriesCache::axisSeries(std::int32_t kind, const CoefficientSampleList& samples,
                                                  std::int32_t direction, const RunShapeParameters& shape) {
    const std::int32_t graphKind = AxisGraphKind(kind);
    // A negative graph kind ends the request before the keeper is asked.
    if (graphKind < 0)
        return nullptr;
    return m_keeper.seriesFor(graphKind, samples, direction, shape, RunOwningSampleList(samples));
}

void RunAxisSeriesCache::clear() {
    m_keeper.clear();
}
