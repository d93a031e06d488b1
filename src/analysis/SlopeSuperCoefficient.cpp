/*
 * Computes the slope of a run's curve by one of four algorithms: a fit over the scope, the
 * steepest window within it, a tangent around a crossing, or a line through the scope's two end
 * points. computeResult dispatches on the current algorithm, and each method begins with
 * startSlope, directly or through startScopedSlope, which clears the old result and fetches the
 * series. Position and indexes are stored along the way and the value last, so an early return can
 * leave a position or index without a slope value.
 */
#include "SlopeSuperCoefficient.h"

#include "AlgorithmNames.h"
#include "GraphKindTables.h"
#include "KvTest.h"
#include "LineFit.h"
#include "SlopeWindowSearch.h"
#include "ZendalOSServices.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Joins an algorithm's name to its identity and label. The name is a reference to the shared
// constant, so a row must not outlive that constant.
struct SlopeAlgorithm {
    const std::wstring& name;
    CurveAnalysisIdentity identity;
    const wchar_t* labelPhrase;
};

// In the order the editor offers them; the first row also stands for any other name's label.
const std::array<SlopeAlgorithm, 4> kAlgorithms{{
    {AlgorithmName::kSlopeFit,
     {L"SuperCoefSlopeFit", L"SuperCoefSlopeFitFullName", L"SuperCoefSlopeFit", true, true},
     L"SuperSlopeFit"},
    {AlgorithmName::kSlopeAuto,
     {L"SuperCoefSlopeFit", L"SuperCoefSlopeAutoFullName", L"SuperCoefSlopeFit", true, true},
     L"SuperSlopeAuto"},
    {AlgorithmName::kSlopeTangent,
     {L"SuperCoefSlopeTangent", L"SuperCoefSlopeTangentFullName", L"SuperCoefSlopeTangent", true, true},
     L"SuperSlopeTangent"},
    {AlgorithmName::kSlopeTwoPoint,
     {L"SuperCoefSlopeTwoPoint", L"SuperCoefSlopeTwoPointFullName", L"SuperCoefSlopeTwoPoint", true, true},
     L"SuperSlopeTwoPoint"},
}};

// Uses the same texts as the plain fit, but with both flags false, for a name that is not in the
// table.
constexpr CurveAnalysisIdentity kUnknownSlopeIdentity{L"SuperCoefSlopeFit", L"SuperCoefSlopeFitFullName",
                                                      L"SuperCoefSlopeFit", false, false};

// Returns null for an unknown name, and each caller picks its own fallback: applyDefaultLabel the
// first row, setup the unknown identity.
const SlopeAlgorithm* FindAlgorithm(const std::wstring& name) {
    for (const SlopeAlgorithm& row : kAlgorithms)
        if (row.name == name)
            return &row;
    return nullptr;
}

// Stress per strain is reported in the stress kind's units.
std::int32_t StoredResultType(std::int32_t type) { return type == 28 ? 4 : type; }

// The fit takes this many points of a longer scope.
constexpr std::size_t kLongestFit = 100000;
// Tangent lengths are counted in points: a leg length of zero means 9, and anything above 100 is
// cut to 100.
constexpr std::int32_t kDefaultTangent = 9;
constexpr std::int32_t kLongestTangent = 100;
// The automatic window is a 25th of the scope's index span, kept within these limits. A span of
// 1000 gives 40 points, 200 gives 8 and is raised to 19, and 300000 gives 12000 and is cut to
// 10000.
constexpr std::int32_t kShortestAutoWindow = 19;
constexpr std::int32_t kLongestAutoWindow = 10000;

// Points first .. first + count - 1 as floats.
void CopyFloats(const CurveSeries& series, std::size_t first, std::size_t count, std::vector<float>& x,
                std::vector<float>& y) {
    // The range is not checked here; callers must make sure that first + count does not pass the
    // end of the series.
    x.resize(count);
    y.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        x[k] = static_cast<float>(series[first + k].x);
        y[k] = static_cast<float>(series[first + k].y);
    }
}

} // namespace

SlopeSuperCoefficient::SlopeSuperCoefficient() {
    applyToolId(0, 0, AlgorithmName::kSlopeFit);
}

SlopeSuperCoefficient::SlopeSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType,
                                             const std::wstring& algorithm)
    : KvSuperCoefficient(resultType) {
    // The parameter hides the method of the same name, so this-> is needed to get the type the
    // base holds.
    applyToolId(inputAxisType, this->resultType(), algorithm);
}

bool SlopeSuperCoefficient::showsOnGraphKind(std::int32_t graphKind) const {
    return getInputAxisType() == GraphSlopeDataKind(graphKind);
}

bool SlopeSuperCoefficient::showsInBodyPasses(std::int32_t graphKind) const {
    return IsCurveGraphKind(graphKind) && showsOnGraphKind(graphKind);
}

bool SlopeSuperCoefficient::showsInBoxPasses(std::int32_t graphKind) const {
    // The box passes need a value on top of the conditions for the body passes.
    return isValueSet() && showsInBodyPasses(graphKind);
}

std::int32_t SlopeSuperCoefficient::scopeCount() const {
    const std::int32_t count = KvSuperCoefficient::scopeCount();
    // The tangent reads only the start scope, so a count of two is reported as one; other counts
    // pass unchanged.
    return getCurrentAlgorithmId() == AlgorithmName::kSlopeTangent && count == 2 ? 1 : count;
}

std::vector<std::wstring> SlopeSuperCoefficient::algorithmNames() const {
    std::vector<std::wstring> names;
    for (const SlopeAlgorithm& row : kAlgorithms)
        names.push_back(row.name);
    return names;
}

void SlopeSuperCoefficient::applyDefaultLabel() {
    const SlopeAlgorithm* found = FindAlgorithm(getCurrentAlgorithmId());
    const SlopeAlgorithm& row = found ? *found : kAlgorithms.front();
    setFullNameId(ZendalDataGuid(row.identity.fullNameId));
    setDefaultLabel(ZendiTextManager::instance().phraseText(ZendalDataGuid(row.labelPhrase)));
}

void SlopeSuperCoefficient::setup(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& algorithm) {
    const SlopeAlgorithm* found = FindAlgorithm(algorithm);
    // Type 28 is stored as 4 here, and startSlope repeats the conversion for a value holder that
    // still carries 28.
    applyIdentity(L"TbSlope", algorithm, StoredResultType(resultType), L"SuperCoefSlopeFit",
                  L"SuperCoefSlopeFitFullName", found ? found->identity : kUnknownSlopeIdentity,
                  inputAxisType);
    // An unknown algorithm keeps no scopes; computeResult does the same when it meets one.
    if (!found)
        KvCoefficient::clearScopes();
}

void SlopeSuperCoefficient::computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    const std::wstring algorithm = getCurrentAlgorithmId();
    if (algorithm == AlgorithmName::kSlopeFit) {
        computeFit(runId, samples);
    } else if (algorithm == AlgorithmName::kSlopeAuto) {
        computeAuto(runId, samples);
    } else if (algorithm == AlgorithmName::kSlopeTangent) {
        computeTangent(runId, samples);
    } else if (algorithm == AlgorithmName::kSlopeTwoPoint) {
        computeTwoPoint(runId, samples);
    } else {
        // An unknown algorithm gets a fresh result field in place of the old one, so no earlier
        // slope remains as its value.
        setValueHolder(makeResultField(L"SuperCoefSlopeFit"));
        KvCoefficient::clearScopes();
        clearTolerances();
    }
}

const CurveSeries* SlopeSuperCoefficient::startSlope(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                                     RunShapeParameters& shape) {
    // The old result goes first, so every later early return leaves no slope from a previous run
    // or computation.
    clearResult();
    setRunId(runId);
    if (valueHolder()->textType() == 28) {
        setResultType(4);
        valueHolder()->setTextType(4);
    }
    // The shape is handed back to the caller, which needs the same one for its scope lookups.
    shape = shapeOfRun(runId);
    const CurveSeries* series = inputAxisSeries(samples, shape);
    // Fewer than two points cannot define a slope, so callers get null for a short series as well
    // as for a missing one.
    return series && series->size() >= 2 ? series : nullptr;
}

const CurveSeries* SlopeSuperCoefficient::startScopedSlope(const ZendalDataGuid& runId,
                                                           const CoefficientSampleList& samples, std::int32_t& start,
                                                           std::int32_t& end, bool withScopeIndexes) {
    RunShapeParameters shape;
    const CurveSeries* series = startSlope(runId, samples, shape);
    if (!series || !getScopeIndexRange(samples, start, end, shape, runId))
        return nullptr;
    // The scope indexes are stored with the result index as it stands before the midpoint is set
    // below. The two-point algorithm passes false and skips this.
    if (withScopeIndexes)
        setScopeIndexes(start, end, getResultIndex());
    setResultIndexes(start, end);
    // The midpoint uses integer division: a scope from 10 to 21 gives 15. computeAuto later
    // replaces it with the middle of its window.
    setResultIndex((start + end) / 2);
    return series;
}

// Fills z with the time since the first sample, with timestamps divided by 1000: 2000 for the
// first and 5500 at the result give 3.5. Call it after setting the result index and position,
// because it reads the index and the callers' new position has z at zero. An index past the
// samples leaves z alone.
void SlopeSuperCoefficient::setResultTime(const CoefficientSampleList& samples) {
    CoefficientPoint position = getResultPosition();
    const std::size_t at = static_cast<std::size_t>(std::trunc(getResultIndex()));
    if (at < samples.size())
        position.z = samples[at]->m_ts / 1000.0 - samples.front()->m_ts / 1000.0;
    setResultPosition(position);
}

void SlopeSuperCoefficient::computeFit(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    std::int32_t start = 0;
    std::int32_t end = 0;
    const CurveSeries* series = startScopedSlope(runId, samples, start, end, true);
    if (!series)
        return;

    const std::size_t count = series->size();
    const std::size_t first = static_cast<std::size_t>(start);
    // The end index is inclusive, hence the added one, and is clipped to the series. With 500
    // points, a scope from 100 to 200 gives 101 points, and one from 100 to 600 gives 400. A start
    // at or past the stop gives zero, which also avoids an unsigned underflow.
    const std::size_t stop = std::min(static_cast<std::size_t>(end) + 1, count);
    const std::size_t n = first < stop ? std::min(stop - first, kLongestFit) : 0;
    if (n < 2)
        return;
    std::vector<float> x;
    std::vector<float> y;
    CopyFloats(*series, first, n, x, y);
    double sumX = 0.0;
    double sumY = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        sumX += x[k];
        sumY += y[k];
    }
    // The position is the mean of the fitted points and is stored before the slope is known, so it
    // remains when the fit fails.
    setResultPosition({sumX / static_cast<double>(n), sumY / static_cast<double>(n), 0.0});
    setResultTime(samples);

    double slope = 0.0;
    // Two points need no fit; their slope is the direct quotient, and points less than 1e-9 apart
    // horizontally give no value.
    if (n == 2) {
        const float dx = x[1] - x[0];
        if (std::fabs(dx) < 1e-9)
            return;
        slope = (y[1] - y[0]) / dx;
    } else {
        double meanX = 0.0;
        double meanY = 0.0;
        // A vertical line comes out as +-1e12; the value text of +1e12 reads as unset like any other.
        if (!FitLineSlope(static_cast<std::int32_t>(n), x.data(), y.data(), slope, meanX, meanY))
            return;
    }
    valueHolder()->setDouble(slope);
}

void SlopeSuperCoefficient::computeAuto(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    std::int32_t start = 0;
    std::int32_t end = 0;
    const CurveSeries* series = startScopedSlope(runId, samples, start, end, true);
    if (!series)
        return;

    // Windows hold at most 10000 points, as the fitted copies do; longer scopes slide the longest one.
    const std::int32_t length =
        std::min(std::max((end - start) / 25, kShortestAutoWindow), kLongestAutoWindow);
    std::int32_t a = 0;
    std::int32_t b = 0;
    FindSteepestFitWindow(start, end, length, *series, a, b);
    // Both indexes still at zero are taken as no window found; the result indexes then keep the
    // whole scope.
    if (a == 0 && b == 0)
        return;
    std::vector<float> x;
    std::vector<float> y;
    // The copy is sized by length rather than by b, so it matches the length handed to the search
    // and to the fit below.
    CopyFloats(*series, static_cast<std::size_t>(a), static_cast<std::size_t>(length), x, y);
    double slope = 0.0;
    double meanX = 0.0;
    double meanY = 0.0;
    // The search fitted this very window, so the fit succeeds again.
    FitLineSlopeTrimmed(length, x.data(), y.data(), slope, meanX, meanY);
    // The result indexes narrow from the scope to the chosen window, while the scope indexes set
    // earlier stay as they were.
    setResultIndexes(a, b);
    setResultIndex((a + b) / 2);
    setResultPosition({meanX, meanY, 0.0});
    setResultTime(samples);
    valueHolder()->setDouble(slope);
}

void SlopeSuperCoefficient::computeTangent(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    RunShapeParameters shape;
    const CurveSeries* series = startSlope(runId, samples, shape);
    if (!series)
        return;
    const KvScopePtr scope = getStartScope();
    double value = 0.0;
    std::int32_t kind = 0;
    if (!scope->getBoundValue(value, kind))
        return;
    if (!getTargetForScopeAnyType(scope, samples, kind, value, 0, shape, runId)) {
        ZendalOSServices::installed().writeDebugLog(L"cannot get target for scope...\n");
        return;
    }
    setResultIndex(0.0);
    std::int32_t channel = kind;
    // Kinds 5 and 6 are converted with the run's shape and searched as channels 2 and 1; other
    // kinds are searched with their value and number unchanged.
    if (kind == 5) {
        value = StressToLoad(value, shape);
        channel = 2;
    } else if (kind == 6) {
        value = StrainToDistance(value, shape);
        channel = 1;
    }
    double crossing = -1.0;
    const bool crossed = RunFindCrossing(samples, channel, value, crossing);
    // The index is stored even when nothing was crossed; it is then -1 unless the search wrote
    // something else.
    setResultIndex(crossing);
    if (!crossed)
        return;

    std::int32_t length = getLegLengthSamples();
    // The default for zero is used only for this computation, whereas a length above the maximum
    // is also written back to the coefficient.
    if (length == 0)
        length = kDefaultTangent;
    if (length > kLongestTangent) {
        length = kLongestTangent;
        setLegLengthSamples(kLongestTangent);
    }
    // The window is centred on the whole-number part of the crossing: 57.8 with 9 points gives 57
    // - 4 = 53, so points 53 to 61. It is not shifted at the ends of the curve; a crossing at 3
    // would start at -1, and no slope is computed.
    const std::int32_t first = static_cast<std::int32_t>(std::trunc(crossing)) - length / 2;
    // A negative length holds no points.
    if (length < 1 || first < 0 || first + length > static_cast<std::int32_t>(series->size()))
        return;
    std::vector<float> x;
    std::vector<float> y;
    CopyFloats(*series, static_cast<std::size_t>(first), static_cast<std::size_t>(length), x, y);
    double slope = 0.0;
    double meanX = 0.0;
    double meanY = 0.0;
    if (!FitLineSlope(length, x.data(), y.data(), slope, meanX, meanY))
        return;
    setResultPosition({meanX, meanY, 0.0});
    setResultTime(samples);
    // The last index is inclusive, hence the minus one.
    setResultIndexes(first, first + length - 1);
    valueHolder()->setDouble(slope);
}

void SlopeSuperCoefficient::computeTwoPoint(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    std::int32_t s = 0;
    std::int32_t e = 0;
    const CurveSeries* series = startScopedSlope(runId, samples, s, e, false);
    if (!series)
        return;
    // Unlike the fit, an end beyond the series is not clipped; the slope stays unset, because the
    // end point itself is needed.
    if (static_cast<std::size_t>(e) >= series->size())
        return;
    const SeriesPoint& first = (*series)[static_cast<std::size_t>(s)];
    const SeriesPoint& last = (*series)[static_cast<std::size_t>(e)];
    // Only x and y are replaced. The z of the current position is kept, as this algorithm does not
    // call setResultTime.
    CoefficientPoint position = getResultPosition();
    position.x = (first.x + last.x) * 0.5;
    position.y = (first.y + last.y) * 0.5;
    setResultPosition(position);
    // Points (1, 10) and (3, 50) give the position (2, 30) and a slope of 40 / 2 = 20. When the
    // horizontal distance is 5e-8 or less, the position is kept but no value is set, which avoids
    // dividing by almost zero.
    if (std::fabs(last.x - first.x) > 5e-8)
        valueHolder()->setDouble((last.y - first.y) / (last.x - first.x));
}
