/*
 * Computes a difference of load, distance, time or a derived quantity in one of two ways, chosen
 * by the current algorithm id. The tool kind given to setup fixes that id, and computeResult
 * dispatches on it. The single-run path locates two scopes on the given samples and subtracts; the
 * multi-run path locates only the start scope on each selected run and takes the spread. Both
 * begin by clearing the result and set a value only once the places they need were found.
 */
#include "DeltaSuperCoefficient.h"

#include "KvRun.h"
#include "KvTest.h"

#include <algorithm>

namespace {

const std::wstring kDeltaAlgorithm = L"DeltaAlgorithm";
const std::wstring kMulti = L"DeltaMultiRunAlgorithm";

constexpr CurveAnalysisIdentity kSingleIdentity{L"SuperCoefDelta", L"SuperCoefDeltaFullName", L"SuperCoefDelta",
                                                true, true};
constexpr CurveAnalysisIdentity kMultiIdentity{L"SuperCoefPoint", L"SuperCoefPointFullName", L"SuperCoefPoint",
                                               true, true};

// The smallest and largest of each quantity over the runs.
struct Spread {
    // The limits start crossed over so that the first value taken replaces both, provided it lies
    // within plus or minus 1e9. Loads 120, 150 and 135 leave low 120, high 150 and a width of 30.
    // With nothing taken the width is negative, so a caller must know that at least one value went
    // in.
    double low = 1000000000.0;
    double high = -1000000000.0;
    void take(double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    double width() const { return high - low; }
};

} // namespace

DeltaSuperCoefficient::DeltaSuperCoefficient() { applyToolId(0, 0, L"TbDelta"); }

// The result type is read back from the base instead of reusing the argument, so the identity
// follows what the base holds.
DeltaSuperCoefficient::DeltaSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType,
                                             const std::wstring& toolKind)
    : KvSuperCoefficient(resultType) {
    applyToolId(inputAxisType, this->resultType(), toolKind);
}

bool DeltaSuperCoefficient::isMultiRunTool() const { return getCurrentAlgorithmId() == kMulti; }

bool DeltaSuperCoefficient::showsInBoxPasses(std::int32_t graphKind) const {
    return isValueSet() && IsCurveGraphKind(graphKind);
}

// Only a count of exactly two is reduced to one; other counts pass through unchanged.
std::int32_t DeltaSuperCoefficient::scopeCount() const {
    const std::int32_t count = KvSuperCoefficient::scopeCount();
    return getCurrentAlgorithmId() == kMulti && count == 2 ? 1 : count;
}

// The choice follows the group type id, not the current algorithm, so exactly one name is offered
// and a user cannot switch between single-run and multi-run here.
std::vector<std::wstring> DeltaSuperCoefficient::algorithmNames() const {
    return {getGroupTypeId() == L"TbDelta" ? kDeltaAlgorithm : kMulti};
}

void DeltaSuperCoefficient::applyDefaultLabel() {
    const std::wstring algorithm = getCurrentAlgorithmId();
    const bool known = algorithm == kDeltaAlgorithm || algorithm == kMulti;
    setDefaultLabel(composeDefaultLabel(known ? L"SuperDelta" : nullptr, false));
}

// Algorithm and identity are both derived from the one comparison, which keeps them in step. A
// kind other than "TbDelta" gives the multi-run pair.
void DeltaSuperCoefficient::setup(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& toolKind) {
    const bool single = toolKind == L"TbDelta";
    applyIdentity(toolKind, single ? kDeltaAlgorithm : kMulti, resultType, L"SuperCoefDelta",
                  L"SuperCoefDeltaFullName", single ? kSingleIdentity : kMultiIdentity, inputAxisType);
}

void DeltaSuperCoefficient::computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    const std::wstring algorithm = getCurrentAlgorithmId();
    if (algorithm == kDeltaAlgorithm) {
        computeDelta(runId, samples);
    } else if (algorithm == kMulti) {
        computeDeltaMultiRun(runId, samples);
    } else {
        setValueHolder(makeResultField(L"SuperCoefDelta"));
        KvCoefficient::clearScopes();
        clearTolerances();
    }
}

void DeltaSuperCoefficient::computeDelta(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    clearResult();
    setRunId(runId);
    const KvScopePtr startScope = getStartScope();
    const KvScopePtr endScope = getEndScope();
    const RunShapeParameters shape = CollectRunShapeParameters(runId, gKvTestPtr->findRunById(runId).get());

    ScopeCurveInfo start;
    const bool startFound = getScopeInfoLDT(startScope, samples, start, 0, shape, runId);
    // The start index is stored before the check, so it is recorded even when the lookup fails;
    // the value is then not set.
    setScopeIndexes(start.index, getScopeEndIndex(), getResultIndex());
    if (!startFound)
        return;
    ScopeCurveInfo end;
    const bool endFound = getScopeInfoLDT(endScope, samples, end, 1, shape, runId);
    setScopeIndexes(start.index, end.index, getResultIndex());
    if (!endFound)
        return;

    double value = 0.0;
    // The differences are end minus start, so a load falling from 80 to 50 gives -30. The value is
    // set only if the helper can express the result type; the positions below are stored either
    // way.
    if (QuantityOfResultType(resultType(), end.load - start.load, end.distance - start.distance,
                             end.time - start.time, shape, value))
        valueHolder()->setDouble(value);
    setResultIndexes(start.index, end.index);
    // The middle can fall between samples: indexes 100 and 251 give 175.5, which is why it is kept
    // as a double.
    setResultIndex((start.index + end.index) / 2.0);
    setResultPosition({(start.distance + end.distance) / 2.0, (start.load + end.load) / 2.0,
                       (start.time + end.time) / 2.0});
}

void DeltaSuperCoefficient::computeDeltaMultiRun(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    clearResult();
    setRunId(runId);
    const KvScopePtr startScope = getStartScope();
    Spread load;
    Spread distance;
    Spread time;
    Spread mass;
    bool any = false;
    for (const KvRun* run : selectedRuns()) {
        if (samples.size() < 3)
            return;
        const RunShapeParameters shape = CollectRunShapeParameters(run->runId(), run);
        ScopeCurveInfo at;
        const bool found = getScopeInfoLDT(startScope, run->samples(), at, 0, shape, run->runId());
        // Overwritten on each pass, so after the loop the scope index belongs to the last run
        // examined, while the result index belongs to the last run where the scope was found.
        setScopeIndexes(at.index, getScopeEndIndex(), getResultIndex());
        if (!found)
            continue;
        setResultIndex(at.index);
        load.take(at.load);
        distance.take(at.distance);
        time.take(at.time);
        mass.take(at.mass);
        any = true;
    }
    if (!any)
        return;

    // For stress and strain the finished load or distance width is converted once, with the shape
    // of the run named by runId. The per-run shapes above serve only to locate the scope.
    const RunShapeParameters shape = shapeOfRun(runId);
    double value = 0.0;
    switch (resultType()) {
    case 1:
    case 34:
        value = load.width();
        break;
    case 2:
    case 33:
        value = distance.width();
        break;
    case 3:
        value = time.width();
        break;
    case 35:
        value = mass.width();
        break;
    case 4:
        value = LoadToStress(load.width(), shape);
        break;
    case 5:
        value = DistanceToStrain(distance.width(), shape);
        break;
    default:
        break;
    }
    // These are corners of the enclosing range, not places on a curve: the smallest distance and
    // the smallest load may come from different runs.
    m_startPoint = {distance.low, load.low};
    m_endPoint = {distance.high, load.high};
    m_startPosition = {distance.low, load.low, time.low};
    m_endPosition = {distance.high, load.high, time.high};
    valueHolder()->setDouble(value);
}

bool DeltaSuperCoefficient::resultPointOnGraph(const ZendalDataGuid& runId, std::int32_t graphKind,
                                               CoefficientPoint& point) const {
    if (getCurrentAlgorithmId() != kDeltaAlgorithm)
        return false;
    const CoefficientPoint middle = getResultPosition();
    const RunShapeParameters shape = shapeOfRun(runId);
    double x = middle.x;
    double y = middle.y;
    if (graphKind == 3) {
        x = DistanceToStrain(middle.x, shape);
        y = LoadToStress(middle.y, shape);
    } else if (graphKind == 4) {
        x = middle.z;
        y = LoadToStress(middle.y, shape);
    } else if (graphKind == 5) {
        x = middle.z;
        y = DistanceToStrain(middle.x, shape);
    }
    // Same sign rule as ApplyCompressionSigns: y turns on each kind, x only on kinds 2 and 3,
    // where it is a distance or strain and not a time.
    if (testLoadDirection() == -1) {
        y = -y;
        if (graphKind == 2 || graphKind == 3)
            x = -x;
    }
    point = {x, y, 0.0};
    return true;
}
