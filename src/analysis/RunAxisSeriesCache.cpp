#include "RunAxisSeriesCache.h"

RunAxisSeriesCache& RunAxisSeriesCache::instance() {
    static RunAxisSeriesCache cache;
    return cache;
}

const CurveSeries* RunAxisSeriesCache::axisSeries(std::int32_t kind, const CoefficientSampleList& samples,
                                                  std::int32_t direction, const RunShapeParameters& shape) {
    const StreamMessagePtr first = samples.empty() ? StreamMessagePtr() : samples.front();
    if (first.get() != m_first.get() || samples.size() != m_count) {
        clear();
        m_first = first;
        m_count = samples.size();
    }
    for (const Entry& entry : m_entries)
        if (entry.kind == kind && entry.direction == direction && entry.shape == shape)
            return entry.built ? &entry.series : nullptr;
    Entry entry{kind, direction, shape, false, {}};
    if (!m_spare.empty()) {
        entry.series = std::move(m_spare.back());
        m_spare.pop_back();
    }
    entry.built = BuildAxisSeries(kind, samples, entry.series, direction, shape);
    m_entries.push_back(std::move(entry));
    return m_entries.back().built ? &m_entries.back().series : nullptr;
}

void RunAxisSeriesCache::clear() {
    for (Entry& entry : m_entries) {
        entry.series.clear();
        m_spare.push_back(std::move(entry.series));
    }
    m_entries.clear();
    m_first.reset();
    m_count = 0;
}
