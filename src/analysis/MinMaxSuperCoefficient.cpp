/*
 * Finds the lowest or highest point of an input-axis curve, in one run or across the selected
 * runs, and reports the result type's quantity there. The tool kind and the minimum flag given to
 * setup fix the algorithm name, and computeResult and the default label later go by that name.
 * Both searches share SearchExtreme: one seeds it with the first point in scope, the other carries
 * the extreme from run to run. The result index is set before the quantity is read, because
 * valueAtResultIndex is not handed one.
 */
#include "MinMaxSuperCoefficient.h"

#include "KvRun.h"
#include "KvTest.h"

#include <algorithm>
#include <limits>

namespace {

const std::wstring kMinimum = L"MinimumAlgorithm";
const std::wstring kMaximum = L"MaximumAlgorithm";
const std::wstring kMinimumMulti = L"MinimumMultiRunAlgorithm";
const std::wstring kMaximumMulti = L"MaximumMultiRunAlgorithm";

// The first strictly smaller (larger) y of points first..last wins; `index` and `extreme` carry the one
// found so far in and out. True when a point of this stretch replaced it.
bool SearchExtreme(const CurveSeries& points, std::int32_t first, std::int32_t last, bool minimum, double& extreme,
                   std::int32_t& index) {
    bool replaced = false;
    for (std::int32_t i = first; i <= last; ++i) {
        const double y = points[static_cast<std::size_t>(i)].y;
        // Strict comparison, so a tie keeps the earlier point: in 4, 2, 2 the minimum is the first
        // 2. A NaN y compares false and does not replace the extreme.
        if (minimum ? y < extreme : y > extreme) {
            extreme = y;
            index = i;
            replaced = true;
        }
    }
    return replaced;
}

// The scope end, or the last point when the end lies past the curve.
std::int32_t LastSearched(const CurveSeries& points, std::int32_t end) {
    // A scope end of 500 on a curve of 300 points gives 299.
    return std::min(end, static_cast<std::int32_t>(points.size()) - 1);
}

} // namespace

MinMaxSuperCoefficient::MinMaxSuperCoefficient() : KvSuperCoefficient(0) { setup(0, resultType(), true, L"TbMinMax"); }

MinMaxSuperCoefficient::MinMaxSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType, bool minimum,
                                               const std::wstring& toolKind)
    : KvSuperCoefficient(resultType) {
    setup(inputAxisType, this->resultType(), minimum, toolKind);
}

void MinMaxSuperCoefficient::setup(std::int32_t inputAxisType, std::int32_t resultType, bool minimum,
                                   const std::wstring& toolKind) {
    // Any kind other than TbMinMax selects the multi-run algorithms, the same test isMultiRunTool
    // makes on the stored group type.
    const bool single = toolKind == L"TbMinMax";
    const std::wstring& algorithm = single ? (minimum ? kMinimum : kMaximum) : (minimum ? kMinimumMulti : kMaximumMulti);
    const CurveAnalysisIdentity identity{L"SuperCoefMinMax", minimum ? L"SuperCoefMinFullName" : L"SuperCoefMaxFullName",
                                         minimum ? L"SuperCoefMin" : L"SuperCoefMax", single, single};
    applyIdentity(toolKind, algorithm, resultType, L"SuperCoefMinMax", L"SuperCoefMinMaxFullName", identity,
                  inputAxisType);
}

bool MinMaxSuperCoefficient::isMultiRunAlgorithm() const {
    const std::wstring algorithm = getCurrentAlgorithmId();
    return algorithm == kMinimumMulti || algorithm == kMaximumMulti;
}

bool MinMaxSuperCoefficient::showsInBoxPasses(std::int32_t graphKind) const {
    return isValueSet() && IsCurveGraphKind(graphKind);
}

std::vector<std::wstring> MinMaxSuperCoefficient::algorithmNames() const {
    if (getGroupTypeId() == L"TbMinMax")
        return {kMinimum, kMaximum};
    return {kMinimumMulti, kMaximumMulti};
}

void MinMaxSuperCoefficient::applyDefaultLabel() {
    const std::wstring algorithm = getCurrentAlgorithmId();
    if (algorithm == kMinimum || algorithm == kMinimumMulti) {
        setFullNameId(ZendalDataGuid(L"SuperCoefMinFullName"));
        setDefaultLabel(composeDefaultLabel(L"SuperMin", true));
    } else if (algorithm == kMaximum || algorithm == kMaximumMulti) {
        setFullNameId(ZendalDataGuid(L"SuperCoefMaxFullName"));
        setDefaultLabel(composeDefaultLabel(L"SuperMax", true));
    } else {
        setDefaultLabel(composeDefaultLabel(nullptr, false));
    }
}

void MinMaxSuperCoefficient::computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    const std::wstring algorithm = getCurrentAlgorithmId();
    if (algorithm == kMinimum)
        computeExtreme(runId, samples, true);
    else if (algorithm == kMaximum)
        computeExtreme(runId, samples, false);
    else if (algorithm == kMinimumMulti)
        computeExtremeMultiRun(true);
    else if (algorithm == kMaximumMulti)
        computeExtremeMultiRun(false);
}

void MinMaxSuperCoefficient::computeExtreme(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                            bool minimum) {
    RunShapeParameters shape;
    std::int32_t start = 0;
    std::int32_t end = 0;
    const CurveSeries* points = startCurveSearch(runId, samples, shape, start, end);
    // A negative start turns into a huge size_t and is refused by the same comparison.
    if (!points || points->empty() || static_cast<std::size_t>(start) >= points->size())
        return;
    std::int32_t index = start;
    double extreme = (*points)[static_cast<std::size_t>(start)].y;
    // The start point is the first candidate, so the search begins one further on; with a single
    // point in scope the loop is empty and that point is the result.
    SearchExtreme(*points, start + 1, LastSearched(*points, end), minimum, extreme, index);
    setResultIndex(index);
    valueHolder()->setDouble(valueAtResultIndex(samples, shape));
    setResultIndexes(start, end);
}

void MinMaxSuperCoefficient::computeExtremeMultiRun(bool minimum) {
    clearResult();
    if (!gKvTestPtr)
        return;
    // The worst possible value for the search, so that an ordinary y replaces it; from then on it
    // holds the best y over the runs seen so far.
    double extreme = minimum ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();
    const std::int32_t direction = testLoadDirection();
    bool found = false;
    double result = kUnsetValue;
    for (const KvRun* run : selectedRuns()) {
        const RunShapeParameters shape = CollectRunShapeParameters(run->runId(), run);
        std::int32_t start = 0;
        std::int32_t end = 0;
        // A run with no samples in scope is passed over and the next one is tried.
        if (!samplesInScope(run->samples(), start, end, shape, run->runId()))
            continue;
        CurveSeries points;
        if (!BuildAxisSeries(getInputAxisType(), run->samples(), points, direction, shape) || points.empty())
            return;
        std::int32_t index = 0;
        // A run that does not beat the extreme so far leaves the indexes and the run id alone.
        // With run minima of 5, 3 and 3 the second run stays the holder.
        if (!SearchExtreme(points, start, LastSearched(points, end), minimum, extreme, index))
            continue;
        setResultIndex(index);
        setResultIndexes(start, end);
        setRunId(run->runId());
        result = valueAtResultIndex(run->samples(), shape);
        found = true;
    }
    // With no extreme found the value stays as clearResult left it.
    if (found)
        valueHolder()->setDouble(result);
}
