/*
 * Answers ranges, scope positions and curve values from one Memo shared by the whole program. A
 * lookup that may be kept first calls follow, which compares the run's samples, load direction,
 * step count, shape and factors with those of the last call and drops the stored answers when one
 * differs. It then searches the list, and on a miss computes the answer and stores it, failures
 * included. Scopes anchored on other results, and graph kinds without a series slot, go straight
 * to the computing functions.
 */
#include "ToolCurveMemo.h"

#include "CoefficientTestContext.h"
#include "CurveSeriesKeeper.h"
#include "KvTest.h"
#include "RunCurve.h"

#include <string>
#include <vector>

namespace {

// A bound on the scopes kept, so that tools made and dropped over a session do not pile up.
constexpr std::size_t kMaxScopes = 256;
// The graph kinds whose series are kept, one each: the views of a pane show the run on several.
constexpr std::int32_t kSeriesKinds = 8;

// A range looked up once. A failed search is kept too, with found false, so that a curve without a
// range is not scanned again on each pass.
struct RangeEntry {
    std::int32_t graphKind;
    bool found;
    double minimum;
    double maximum;
};

// A located scope. The pointer alone is no sufficient key, since a scope can be edited in place:
// its definition text is compared as well, and an edited scope simply misses its old entry.
struct ScopeEntry {
    // Held, so that no later scope can take its address while its answer is kept.
    KvScopePtr scope;
    std::int32_t positionIndex;
    std::int32_t graphKind;
    std::wstring definition;
    bool found;
    double index;
};

// A missing offset gives a lone dash, which no present offset can give because its text contains a
// bar.
std::wstring OffsetText(const CoefficientFieldPtr& offset) {
    return offset ? offset->toWideString() + L'|' + std::to_wstring(offset->textType()) : std::wstring(L"-");
}

// Everything of a scope that decides where it lies.
std::wstring Definition(const KvScope& scope) {
    // The bars keep neighbouring parts from running together: without them "1" then "23" would
    // read the same as "12" then "3".
    return scope.field().toWideString() + L'|' + std::to_wstring(scope.field().textType()) + L'|' +
           scope.connectCode() + L'|' + scope.connectCode2() + L'|' + OffsetText(scope.fromOffset()) + L'|' +
           OffsetText(scope.toOffset());
}

class Memo {
public:
    // Starts afresh when the run or what its curve is built with changed.
    void follow(const KvRun& run) {
        const std::int32_t direction = CoefficientTestContext::current().loadDirection();
        const std::int32_t steps = gKvTestPtr ? static_cast<std::int32_t>(gKvTestPtr->steps().size()) : 0;
        RunShapeParameters shape = CollectRunShapeParameters(run.runId(), &run);
        CurveShapeFactors factors = ResolveCurveShapeFactors(shape);
        // The series drop themselves when the samples changed.
        const bool sameSamples = m_series.follow(run.samples(), &run);
        if (sameSamples && direction == m_direction && steps == m_steps && shape == m_shape && factors == m_factors)
            return;
        m_direction = direction;
        m_steps = steps;
        m_shape = std::move(shape);
        m_factors = factors;
        // Ranges and scope indexes depend on all the values compared, so both lists go together.
        // The series stay: runSeries is handed the direction and the shape at each request.
        m_ranges.clear();
        m_scopes.clear();
    }

    bool valuesAt(const KvRun& run, std::int32_t graphKind, double index, double& x, double& y) {
        const CoefficientSampleList& samples = run.samples();
        // Nothing is kept on this path, and follow is not called.
        if (graphKind < 0 || graphKind >= kSeriesKinds || !gKvTestPtr) {
            double third = 0.0;
            return RunValuesAtIndex(run.runId(), samples, graphKind, index, x, y, third);
        }
        follow(run);
        if (m_direction == 0 || samples.size() < 2)
            return false;
        const CurveSeries* const series = m_series.runSeries(graphKind, run, m_direction, m_shape);
        // Read into locals, so that the caller's x and y change only when both values were found.
        double seriesX = 0.0;
        double seriesY = 0.0;
        if (!series || !SeriesValueAt(*series, true, index, seriesX) || !SeriesValueAt(*series, false, index, seriesY))
            return false;
        x = seriesX;
        y = seriesY;
        return true;
    }

    bool range(const KvRun& run, std::int32_t graphKind, double& minimum, double& maximum) {
        follow(run);
        for (const RangeEntry& entry : m_ranges) {
            if (entry.graphKind != graphKind)
                continue;
            if (entry.found) {
                minimum = entry.minimum;
                maximum = entry.maximum;
            }
            return entry.found;
        }
        // Starts from the caller's values, which are written back only on success; a failed search
        // leaves them as they were.
        RangeEntry entry{graphKind, false, minimum, maximum};
        entry.found = RunSeriesRange(run.runId(), run.samples(), graphKind, entry.minimum, entry.maximum);
        m_ranges.push_back(entry);
        if (entry.found) {
            minimum = entry.minimum;
            maximum = entry.maximum;
        }
        return entry.found;
    }

    bool scopeIndex(const KvRun& run, KvCoefficient& coefficient, std::int32_t positionIndex, std::int32_t graphKind,
                    double& index) {
        const KvScopePtr scope = coefficient.getScope(positionIndex);
        if (!scope || scope->namesAnchorCoefficient())
            return locate(run, coefficient, positionIndex, graphKind, index);
        follow(run);
        const std::wstring definition = Definition(*scope);
        for (const ScopeEntry& entry : m_scopes) {
            if (entry.scope.get() != scope.get() || entry.positionIndex != positionIndex ||
                entry.graphKind != graphKind || entry.definition != definition)
                continue;
            // Written for a failed search as well, unlike the range. Such an entry starts at -1.0,
            // so a repeated failure gives the same index as the first one.
            index = entry.index;
            return entry.found;
        }
        // The full list is dropped as a whole: with 256 entries held, the next new scope becomes
        // the only one.
        if (m_scopes.size() >= kMaxScopes)
            m_scopes.clear();
        // The reference points into the vector and holds only while nothing else is added to
        // m_scopes, so locate must not come back here.
        ScopeEntry& entry = m_scopes.emplace_back(ScopeEntry{scope, positionIndex, graphKind, definition, false, -1.0});
        entry.found = locate(run, coefficient, positionIndex, graphKind, entry.index);
        index = entry.index;
        return entry.found;
    }

    // A fresh Memo also releases the scopes held by the entries.
    void forget() { *this = Memo(); }

private:
    static bool locate(const KvRun& run, KvCoefficient& coefficient, std::int32_t positionIndex,
                       std::int32_t graphKind, double& index) {
        double x = 0.0;
        double y = 0.0;
        double third = 0.0;
        return RunCoefficientPoint(run.samples(), coefficient, positionIndex, graphKind, index, x, y, third,
                                   CollectRunShapeParameters(run.runId(), &run));
    }

    std::int32_t m_direction = 0;
    // No step count is negative, so the first follow can never match and always takes over the
    // run's values.
    std::int32_t m_steps = -1;
    RunShapeParameters m_shape;
    CurveShapeFactors m_factors;
    std::vector<RangeEntry> m_ranges;
    std::vector<ScopeEntry> m_scopes;
    // One series of each graph kind: the views of a pane show the run on several.
    CurveSeriesKeeper m_series{kSeriesKinds};
};

Memo& TheMemo() {
    static Memo memo;
    return memo;
}

} // namespace

bool ToolSeriesRange(const KvRun& run, std::int32_t graphKind, double& minimum, double& maximum) {
    return TheMemo().range(run, graphKind, minimum, maximum);
}

bool ToolScopeIndex(const KvRun& run, KvCoefficient& coefficient, std::int32_t positionIndex, std::int32_t graphKind,
                    double& index) {
    return TheMemo().scopeIndex(run, coefficient, positionIndex, graphKind, index);
}

bool ToolValuesAtIndex(const KvRun& run, std::int32_t graphKind, double index, double& x, double& y) {
    return TheMemo().valuesAt(run, graphKind, index, x, y);
}

void ForgetToolCurveMemo() {
    TheMemo().forget();
}
