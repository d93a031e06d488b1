#pragma once

#include "RunCurve.h"
#include "SampleListWatch.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// What the stress and strain series divide by, as the curve sources answer now. Only a current test
// has them (without one nothing is asked: the builders that need them throw).
struct CurveShapeFactors {
    bool asked = false;
    bool sampleStep = false;
    bool hasLength = false;
    double length = 0.0;
    bool hasArea = false;
    double area = 0.0;
    bool operator==(const CurveShapeFactors&) const = default;
};
CurveShapeFactors ResolveCurveShapeFactors(const RunShapeParameters& shape);

// The current test's run whose own list this is; null for any other list.
const KvRun* RunOwningSampleList(const CoefficientSampleList& samples);

// The (x, y) series of graph kinds over one sample list, each kept until the list or anything else its
// values are built from changes: the graph kind, the load direction's mirroring and the stress and
// strain divisors. The series are those BuildSeriesByIndex gives. Up to `capacity` series are kept, the
// oldest dropped first; the storage of dropped series is built into again, since at millions of
// samples fresh pages cost more than the points. GUI thread.
class CurveSeriesKeeper {
public:
    explicit CurveSeriesKeeper(std::size_t capacity) : m_capacity(capacity == 0 ? 1 : capacity) {}

    // The series; null when BuildSeriesByIndex fails. Stays in place until the next call or clear().
    const CurveSeries* seriesFor(std::int32_t graphKind, const CoefficientSampleList& samples,
                                 std::int32_t direction, const RunShapeParameters& shape,
                                 const KvRun* owner = nullptr);
    // The same over a run's own list, which is checked without a pass over it while unchanged (the
    // run's packed copy, KvRun::sampleVersion, watches it for every keeper).
    const CurveSeries* runSeries(std::int32_t graphKind, const KvRun& run, std::int32_t direction,
                                 const RunShapeParameters& shape);
    // True while the list holds the samples the kept series were built from; otherwise drops them all.
    bool follow(const CoefficientSampleList& samples, const KvRun* owner);
    void clear();

private:
    struct Inputs {
        std::int32_t graphKind = -1;
        bool mirrored = false;
        CurveShapeFactors factors;
        bool operator==(const Inputs&) const = default;
    };
    struct Entry {
        Inputs inputs;
        bool built = false;
        CurveSeries series;
    };

    void drop(Entry& entry);

    std::size_t m_capacity;
    // The samples of a list of no run; a run's own are watched by the run.
    SampleListWatch m_watch;
    // SampleListWatch::version of the samples the series were built from; 0 for none.
    std::uint64_t m_version = 0;
    // A deque, so that a series handed out stays in place while others are added.
    std::deque<Entry> m_entries;
    std::vector<CurveSeries> m_spare;
};
