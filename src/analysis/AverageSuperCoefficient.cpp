/*
 * Computes the mean of a run's input-axis curve between two scopes, for one run or pooled over the
 * selected runs, and decides on which graphs and under which label it appears. The names() table
 * of the concrete class supplies the strings, the graph limit and the fixed result type, so
 * average and envelope share this code. setup picks the single-run or multi-run algorithm name
 * from the tool kind, and computeResult later branches on that stored name. Both computations
 * clear the old result first, so a scope that cannot be found leaves no value behind.
 */
#include "AverageSuperCoefficient.h"

#include "GraphKindTables.h"
#include "KvRun.h"
#include "KvTest.h"
#include "RunAxisSeriesCache.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <utility>

namespace {

// Markers of no range yet.
constexpr double kNoStart = 1000000.0;
// The two markers lie outside on opposite sides so that the first usable range replaces both: 120
// to 480 gives min(120, 1000000) = 120 and max(480, -1) = 480.
constexpr double kNoEnd = -1.0;

// Both ends are included and indexing is unchecked: the caller must ensure that first is not
// negative and last lies inside the series. If first is above last, the sum is 0.
double SumOfY(const CurveSeries& points, std::int32_t first, std::int32_t last) {
    double sum = 0.0;
    for (std::int32_t i = first; i <= last; ++i)
        sum += points[static_cast<std::size_t>(i)].y;
    return sum;
}

} // namespace

// The range is tested before the kind is looked up, so a negative kind or one past the table's
// last kind never reaches the axis comparison.
bool CurveMeanSuperCoefficient::showsInBodyPasses(std::int32_t graphKind) const {
    return graphKind >= 0 && graphKind <= names().lastGraphKind && showsOnGraphKind(graphKind);
}

bool CurveMeanSuperCoefficient::showsInBoxPasses(std::int32_t graphKind) const {
    return isValueSet() && showsInBodyPasses(graphKind);
}

bool CurveMeanSuperCoefficient::showsOnGraphKind(std::int32_t graphKind) const {
    return getInputAxisType() == GraphVerticalDataKind(graphKind);
}

std::vector<std::wstring> CurveMeanSuperCoefficient::algorithmNames() const {
    return {isMultiRunTool() ? names().multiAlgorithm : names().singleAlgorithm};
}

bool IsMultiRunMean(const KvCoefficient& coefficient, const CurveMeanNames& names) {
    return coefficient.getGroupTypeId() != names.toolKind;
}

bool IsAggregateMean(const KvCoefficient& coefficient, const CurveMeanNames& names) {
    const std::wstring algorithm = coefficient.getCurrentAlgorithmId();
    return algorithm == names.singleAlgorithm || algorithm == names.multiAlgorithm;
}

bool CurveMeanSuperCoefficient::isAggregateResult() const {
    return IsAggregateMean(*this, names());
}

// Starts from the result type's own label; only the axes 1, 2, 3, 33 and 34 replace it with a
// phrase, and any other axis keeps it.
void CurveMeanSuperCoefficient::applyDefaultLabel() {
    std::wstring label = resultTypeLabel();
    const std::int32_t axis = getInputAxisType();
    if (axis == 1 || axis == 34)
        label = ZendiTextManager::instance().phraseText(ZendalDataGuid(L"SuperL"));
    else if (axis == 2 || axis == 33)
        label = ZendiTextManager::instance().phraseText(ZendalDataGuid(L"SuperD"));
    else if (axis == 3)
        label = ZendiTextManager::instance().phraseText(ZendalDataGuid(L"SuperT"));
    setDefaultLabel(DefaultLabelInWords(
        ZendiTextManager::instance().phraseText(ZendalDataGuid(names().labelPhrase)), label));
}

// A fixed result type in the table wins over the argument: the envelope becomes 14 whatever is
// passed, while the average has 0 there and takes resultType.
void CurveMeanSuperCoefficient::setup(std::int32_t inputAxisType, std::int32_t resultType,
                                      const std::wstring& toolKind) {
    const CurveMeanNames& own = names();
    const bool single = toolKind == own.toolKind;
    const CurveAnalysisIdentity identity{own.coefficientId, own.fullNameId, own.coefficientId, single, true};
    applyIdentity(toolKind, single ? own.singleAlgorithm : own.multiAlgorithm,
                  own.fixedResultType != 0 ? own.fixedResultType : resultType, own.coefficientId,
                  own.fullNameId, identity, inputAxisType);
}

void CurveMeanSuperCoefficient::keepFixedResultType() {
    if (names().fixedResultType != 0)
        setResultType(names().fixedResultType);
}

bool CurveMeanSuperCoefficient::readExtraXml(XMLElement* element) {
    // The base class must read first, because it may take over a stored result type that the fixed
    // one then has to replace. The stream reader and copyFrom keep the same order.
    const bool read = KvSuperCoefficient::readExtraXml(element);
    keepFixedResultType();
    return read;
}

void CurveMeanSuperCoefficient::readSubclassXmlStream(TqhReadableXMLFile& reader) {
    KvSuperCoefficient::readSubclassXmlStream(reader);
    keepFixedResultType();
}

void CurveMeanSuperCoefficient::copyFrom(const KvCoefficient& source) {
    KvSuperCoefficient::copyFrom(source);
    keepFixedResultType();
}

void CurveMeanSuperCoefficient::computeResult(const ZendalDataGuid& runId,
                                              const CoefficientSampleList& samples) {
    const std::wstring algorithm = getCurrentAlgorithmId();
    if (algorithm == names().singleAlgorithm)
        computeAverage(runId, samples);
    else if (algorithm == names().multiAlgorithm)
        computeAverageMultiRun(runId, samples);
}

void CurveMeanSuperCoefficient::computeAverage(const ZendalDataGuid& runId,
                                               const CoefficientSampleList& samples) {
    clearResult();
    setRunId(runId);
    const RunShapeParameters shape = CollectRunShapeParameters(runId, gKvTestPtr->findRunById(runId).get());
    std::int32_t start = 0;
    std::int32_t end = 0;
    if (!getScopeIndexRange(samples, start, end, shape, runId))
        return;

    if (start != end) {
        // The curve's own quantity, not signed by the load direction.
        const CurveSeries* points =
            RunAxisSeriesCache::instance().axisSeries(getInputAxisType(), samples, 1, shape);
        // SumOfY does not check its bounds, so a series too short for end leaves the result
        // without a value.
        if (!points || points->empty() || static_cast<std::size_t>(end) >= points->size())
            return;
        // The end sample counts too: indexes 10 to 13 are four samples, so the sum is divided by
        // 4. The integer halving on the next line then places the result at sample 11.
        valueHolder()->setDouble(SumOfY(*points, start, end) / (end - start + 1));
        setResultIndex((start + end) / 2);
        setResultIndexes(start, end);
        return;
    }

    // Both scopes fell on one sample, so there is no stretch to average. The value is made from
    // the two scope points instead, which needs at least two samples.
    if (samples.size() < 2)
        return;
    ScopeCurveInfo first;
    const bool firstFound = getScopeInfoLDT(getStartScope(), samples, first, 0, shape, runId);
    // Stored before the check, so the start index is recorded even when the search reports
    // failure; the end index keeps what it had.
    setScopeIndexes(first.index, getScopeEndIndex(), first.index);
    if (!firstFound)
        return;
    ScopeCurveInfo last;
    const bool lastFound = getScopeInfoLDT(getEndScope(), samples, last, 1, shape, runId);
    setScopeIndexes(first.index, last.index, getResultIndex());
    if (!lastFound)
        return;
    // The detailed search can give two different indexes even though the range above had one. The
    // mark then goes halfway, for example at 20.5 between 20 and 21.
    if (first.index != last.index)
        setResultIndex((first.index + last.index) / 2.0);
    // The mean load is only the starting value: loads of 100 and 110 give 105. It goes in with the
    // mean distance and time for conversion to the result type, and what value holds after the
    // call is stored.
    double value = (first.load + last.load) / 2.0;
    QuantityOfResultType(resultType(), value, (first.distance + last.distance) / 2.0,
                         (first.time + last.time) / 2.0, shape, value);
    valueHolder()->setDouble(value);
}

void CurveMeanSuperCoefficient::computeAverageMultiRun(const ZendalDataGuid& runId,
                                                       const CoefficientSampleList&) {
    clearResult();
    setRunId(runId);
    setResultIndexes(kNoStart, kNoEnd);
    if (!gKvTestPtr)
        return;
    // These marks are set before any scope is searched, so they stay even if no run contributes
    // and the method returns without a value.
    for (const KvRunPtr& run : gKvTestPtr->runs())
        if (run && run->isSelected())
            run->setMultiSelected(1);

    // Belongs to the run the result was asked for and is used only to convert the values of
    // single-sample ranges. Searching the scopes and building the curve use each run's own shape.
    const RunShapeParameters computedShape = shapeOfRun(runId);
    double sum = 0.0;
    double count = 0.0;
    KvRun* widest = nullptr;
    for (KvRun* run : selectedRuns()) {
        const RunShapeParameters shape = CollectRunShapeParameters(run->runId(), run);
        const CoefficientSampleList& samples = std::as_const(*run).samples();
        std::int32_t start = 0;
        std::int32_t end = 0;
        if (!samplesInScope(samples, start, end, shape, run->runId()))
            continue;
        // The scopes may come in reverse order; without the swap, 40 and 12 would add nothing to
        // the sum and a negative number to the count.
        if (start > end)
            std::swap(start, end);
        CurveSeries points;
        if (!BuildAxisSeriesUnsigned(getInputAxisType(), samples, points, shape) || points.empty() ||
            static_cast<std::size_t>(end) >= points.size())
            continue;
        // Samples are pooled, so longer ranges weigh more: three samples with mean 10 and, from
        // another run, two with mean 20 give 70 / 5 = 14, not 15.
        if (start != end) {
            sum += SumOfY(points, start, end);
            count += end - start + 1;
        } else {
            ScopeCurveInfo first;
            ScopeCurveInfo last;
            if (!getScopeInfoLDT(getStartScope(), samples, first, 0, shape, run->runId()) ||
                !getScopeInfoLDT(getEndScope(), samples, last, 1, shape, run->runId()))
                continue;
            setScopeIndexes(first.index, last.index, first.index);
            if (first.index != last.index)
                setResultIndex((first.index + last.index) / 2.0);
            double value = (first.load + last.load) / 2.0;
            QuantityOfResultType(resultType(), value, (first.distance + last.distance) / 2.0,
                                 (first.time + last.time) / 2.0, computedShape, value);
            // A range that falls on one sample adds a single value with the weight of one sample.
            sum += value;
            count += 1.0;
        }
        // The stored range is the union over the runs: 10 to 50 followed by 5 to 40 becomes 5 to
        // 50. The second run is then remembered although its own range is shorter, because the
        // last run to move either end counts. An equal range changes nothing.
        if (start < getStartResultIndex() || end > getEndResultIndex()) {
            setResultIndexes(std::min<double>(start, getStartResultIndex()),
                             std::max<double>(end, getEndResultIndex()));
            setResultIndex((getStartResultIndex() + getEndResultIndex()) / 2.0);
            widest = run;
        }
    }
    // Markers still in place mean that no run had a usable range, so there is neither a value to
    // store nor a run to select.
    if (getStartResultIndex() == kNoStart || getEndResultIndex() == kNoEnd || !widest)
        return;
    widest->setSelected(1);
    if (count > 0.0)
        valueHolder()->setDouble(sum / count);
}
