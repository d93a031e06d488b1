/*
 * Serves curve series from a small cache. Each request first compares the sample list's version
 * with the one the cache was built from and empties the cache on a difference, then looks for an
 * entry with equal inputs, and builds a series only when none matches. A failed build is cached as
 * well, so it is not tried again while samples and inputs stay the same. Dropped entries hand
 * their storage to a spare list that later builds draw on.
 */
#include "CurveSeriesKeeper.h"

#include "KvRun.h"
#include "KvTest.h"


CurveShapeFactors ResolveCurveShapeFactors(const RunShapeParameters& shape) {
    CurveShapeFactors factors;
    if (!gKvTestPtr)
        return factors;
    const RunCurveSources& sources = RunCurveSources::current();
    factors.asked = true;
    factors.sampleStep = sources.hasSampleStep();
    if (!factors.sampleStep)
        return factors;
    factors.hasLength = sources.gaugeLength(shape, factors.length);
    factors.hasArea = sources.crossSectionalArea(shape, factors.area);
    return factors;
}

const KvRun* RunOwningSampleList(const CoefficientSampleList& samples) {
    if (!gKvTestPtr)
        return nullptr;
    for (const KvRunPtr& run : gKvTestPtr->runs()) {
        // Read through the const run: handing the list out for changing would move its stamp.
        const KvRun* const candidate = run.get();
        // Compared by address, so an equal copy of a run's list has no owner.
        if (candidate && &candidate->samples() == &samples)
            return candidate;
    }
    return nullptr;
}

// ---- The series ----

const CurveSeries* CurveSeriesKeeper::seriesFor(std::int32_t graphKind, const CoefficientSampleList& samples,
                                                std::int32_t direction, const RunShapeParameters& shape,
                                                const KvRun* owner) {
    follow(samples, owner);
    Inputs inputs;
    // Direction -1 gives true for kind 2 but false for kind 6, so kinds 6 and 7 share one entry
    // across both directions.
    inputs.graphKind = graphKind;
    // Mass is never mirrored; only stress and strain divide by the shape.
    inputs.mirrored = direction == -1 && graphKind != 6 && graphKind != 7;
    // Other kinds keep the default factors, so a changed length or area does not rebuild them.
    if (graphKind >= 3 && graphKind <= 5)
        inputs.factors = ResolveCurveShapeFactors(shape);
    for (const Entry& entry : m_entries)
        if (entry.inputs == inputs)
            return entry.built ? &entry.series : nullptr;
    Entry entry{inputs, false, {}};
    if (!m_spare.empty()) {
        entry.series = std::move(m_spare.back());
        m_spare.pop_back();
    }
    entry.built = BuildSeriesByIndex(graphKind, samples, entry.series, direction, shape);
    if (!entry.built)
        entry.series.clear();
    // The capacity is at least 1, so a full list has a front entry. With capacity 2, a third
    // distinct request drops the first series, and pointers to it end here.
    if (m_entries.size() >= m_capacity) {
        drop(m_entries.front());
        m_entries.pop_front();
    }
    m_entries.push_back(std::move(entry));
    return m_entries.back().built ? &m_entries.back().series : nullptr;
}

const CurveSeries* CurveSeriesKeeper::runSeries(std::int32_t graphKind, const KvRun& run, std::int32_t direction,
                                                const RunShapeParameters& shape) {
    return seriesFor(graphKind, run.samples(), direction, shape, &run);
}

bool CurveSeriesKeeper::follow(const CoefficientSampleList& samples, const KvRun* owner) {
    // An owner whose own list is not this one is ignored, since its version would say nothing
    // about these samples.
    if (owner && &owner->samples() != &samples)
        owner = nullptr;
    // A run's own list through the run's packed copy, which every keeper shares; any other list here.
    std::uint64_t version = 0;
    if (owner) {
        if (m_watch.version() != 0)
            m_watch.forget();
        version = owner->sampleVersion();
    } else {
        m_watch.take(samples, nullptr);
        version = m_watch.version();
    }
    if (version == m_version)
        return true;
    m_version = version;
    for (Entry& entry : m_entries)
        drop(entry);
    m_entries.clear();
    return false;
}

void CurveSeriesKeeper::clear() {
    for (Entry& entry : m_entries)
        drop(entry);
    m_entries.clear();
    m_watch.forget();
    m_version = 0;
}

void CurveSeriesKeeper::drop(Entry& entry) {
    entry.series.clear();
    m_spare.push_back(std::move(entry.series));
}
