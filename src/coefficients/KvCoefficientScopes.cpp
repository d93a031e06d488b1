/*
 * Resolves a coefficient's start and end scopes to positions on a sampled test curve, and from
 * there to whole sample ranges. A scope names either a plain step or another coefficient, its
 * anchor, plus an optional offset; ReadBound unpacks it, getTargetForScopeAnyType computes the
 * value to aim at, and a crossing search turns that value into a fractional index. getScopeInfoLDT
 * does this for calculations and getScopePosition for drawing. Stress and strain offsets become
 * load and distance first, because the curve is searched in measured channels. Anchors must
 * already have been executed, and the last functions check the labels by which coefficients refer
 * to each other.
 */
#include "CoefficientTestContext.h"
#include "KvCoefficient.h"
#include "SampleChannelMemory.h"
#include "ScopeResolution.h"
#include "SharedMemoryLog.h"
#include "StreamMessage.h"
#include "ZendalOSServices.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Serves two comparisons: how far an index may lie from a whole sample, and how small an offset
// may be and still count as none.
constexpr double kNear = 5e-8;
constexpr std::int32_t kDistance = 1;
constexpr std::int32_t kLoad = 2;
constexpr std::int32_t kTime = 3;
constexpr std::int32_t kStress = 5;
constexpr std::int32_t kStrain = 6;
constexpr std::int32_t kMass = 7;

const CoefficientTestContext& Test() {
    return CoefficientTestContext::current();
}

// Called at the top of the entry points that need a current test, so its absence surfaces there
// and not halfway through a resolve.
void RequireCurrentTest() {
    if (!Test().hasCurrentTest())
        ThrowNullCountedPointer("operator->() NULL PTR", 56, "KvTest");
}

void Log(const wchar_t* line) {
    SharedMemoryLog::instance().write(line);
}

double Convert(ShapeConversion which, double value, const RunShapeParameters& shape) {
    return Test().convertShape(which, value, shape);
}

// A stress offset as a load, a strain offset as a distance.
void OffsetToMeasured(double& value, std::int32_t& kind, const RunShapeParameters& shape) {
    // Value and kind change together, so the pair always stays consistent. Other kinds pass
    // through untouched, which makes a second call on a converted pair harmless.
    if (kind == kStress) {
        value = Convert(ShapeConversion::StressToLoad, value, shape);
        kind = kLoad;
    } else if (kind == kStrain) {
        value = Convert(ShapeConversion::StrainToDistance, value, shape);
        kind = kDistance;
    }
}

// A scope without a from-offset field counts as unset here, so a caller that must tell the two
// apart has to test the pointer itself.
bool FromOffsetUnset(const KvScope& scope) {
    return !scope.fromOffset() || IsUnsetValueText(scope.fromOffset()->toWideString());
}

// The input axis kinds measured along the distance.
bool DistanceAxis(std::int32_t axisKind) {
    return axisKind == 2 || axisKind == 5 || axisKind == 30 || axisKind == 32 || axisKind == 33;
}

// For these algorithms the anchor's result index is not used as it stands; the curve is searched
// for the result position instead.
bool MovesToAnchorPosition(const std::wstring& algorithm) {
    return algorithm == L"SlopeIntersection" || algorithm == L"DeltaAlgorithm";
}

// Moves the index to where the curve passes the anchor's result position: its load for a load offset,
// its distance for a curve along the distance. False when that place is never reached.
bool IndexAtAnchorPosition(KvCoefficient& anchor, std::int32_t kind, std::int32_t kindAsRead,
                           std::int32_t inputAxisType, const CoefficientSampleList& samples,
                           const RunShapeParameters& shape, double& index) {
    const CoefficientPoint position = anchor.getResultPosition();
    // kind has already been turned into a measured kind, so kindAsRead is what tells whether the
    // anchor's position is in stress and needs converting before the search.
    if (kind == kLoad) {
        const double target =
            kindAsRead == kStress ? Convert(ShapeConversion::StressToLoad, position.y, shape) : position.y;
        return Test().findCrossing(samples, kLoad, target, index);
    }
    // Off the distance axes there is no distance to search for, so the index stays as the caller
    // set it and that counts as success.
    if (!DistanceAxis(inputAxisType))
        return true;
    const double target =
        kindAsRead == kStrain ? Convert(ShapeConversion::StrainToDistance, position.x, shape) : position.x;
    return Test().findCrossing(samples, kDistance, target, index);
}

// Load, distance, time and mass at the index; false when any cannot be read.
bool ReadAll(const CoefficientSampleList& samples, double index, KvCoefficient::ScopeCurveInfo& info) {
    const CoefficientTestContext& test = Test();
    // Reading stops at the first channel that fails, so after a false result info may hold a mix
    // of new and earlier values.
    return test.sampleValueAt(samples, kLoad, index, info.load) &&
           test.sampleValueAt(samples, kDistance, index, info.distance) &&
           test.sampleValueAt(samples, kTime, index, info.time) && test.sampleValueAt(samples, kMass, index, info.mass);
}

double ValueOfKind(const KvCoefficient::ScopeCurveInfo& info, std::int32_t kind) {
    switch (kind) {
    case kLoad:
        return info.load;
    case kDistance:
        return info.distance;
    case kTime:
        return info.time;
    case kMass:
        return info.mass;
    // A kind without a measured channel gets the present target back, so assigning the result to
    // info.target leaves it unchanged.
    default:
        return info.target;
    }
}

// Load, distance and time for drawing: what cannot be read is 1e12.
void ReadForDrawing(const CoefficientSampleList& samples, double index, double& load, double& distance,
                    double& time) {
    const CoefficientTestContext& test = Test();
    // Each channel falls back on its own, so one unreadable channel does not blank the others.
    if (!test.sampleValueAt(samples, kDistance, index, distance))
        distance = kUnsetValue;
    if (!test.sampleValueAt(samples, kLoad, index, load))
        load = kUnsetValue;
    if (!test.sampleValueAt(samples, kTime, index, time))
        time = kUnsetValue;
}

// The whole sample indexes of a fractional range: ordered, the start rounded up unless within 5e-8 of a
// sample, never past the end.
bool RoundRange(double first, double second, std::int32_t& start, std::int32_t& end) {
    // The two bounds may come in either order, for example when an end scope resolves before the
    // start scope on the curve.
    if (first > second)
        std::swap(first, second);
    start = static_cast<std::int32_t>(first);
    end = static_cast<std::int32_t>(second);
    // With 3.4 and 7.9 the casts give 3 and 7, and the start moves up to 4, so the range holds
    // only samples inside the bounds.
    if (std::fabs(first - start) > kNear)
        ++start;
    // Bounds between two neighbouring samples would otherwise cross: 3.2 and 3.6 give start 4 and
    // end 3, which becomes the single sample 3.
    if (end < start)
        start = end;
    // An unresolved index of -1 ends up here as a negative start and is refused.
    return start >= 0;
}

const StreamMessage& Sample(const CoefficientSampleList& samples, std::size_t i) {
    return *samples[i];
}

} // namespace

// ---- Scopes by key ----

namespace {

// The order of the keys is the priority: the first key that has a scope wins and the later ones
// are not looked at.
KvScopePtr FirstScopeOf(const KvCoefficient& coefficient, std::initializer_list<const wchar_t*> keys) {
    for (const wchar_t* key : keys)
        if (KvScopePtr scope = coefficient.findScope(ZendalDataGuid(key)))
            return scope;
    return {};
}

// Gives -1 both for a null scope and for one whose field is not a plain step number, such as an
// anchor's label.
std::int32_t PlainStepNumber(const KvScopePtr& scope) {
    return scope && scope->hasStepNoAlone() ? scope->field().toInt() : -1;
}

// What a scope's bound says: its offset (0 when it has none) and kind, the kind as read, the plain step
// number and the bound type.
struct ScopeBound {
    // The resolvers unpack this struct by position with a structured binding, so a change in the
    // order or number of fields must be matched there.
    bool hasOffset = false;
    double offset = 0.0;
    std::int32_t kind = 0;
    std::int32_t kindAsRead = 0;
    std::int32_t stepNo = -1;
    std::int32_t boundType = 0;
};

// Needs a non-null scope. The kind is kept twice because callers convert one copy to a measured
// kind, while the other still says whether stress or strain was read.
ScopeBound ReadBound(const KvScopePtr& scope) {
    ScopeBound bound;
    bound.hasOffset = scope->getBoundValue(bound.offset, bound.kind);
    if (!bound.hasOffset)
        bound.offset = 0.0;
    bound.kindAsRead = bound.kind;
    bound.stepNo = PlainStepNumber(scope);
    bound.boundType = scope->boundType();
    return bound;
}

} // namespace

KvScopePtr KvCoefficient::getStartScope() const {
    // ForStepNo heads both this list and the end list, so a single scope under that key supplies
    // both ends. The startOrEnd argument then picks the first or the last sample of that step.
    return FirstScopeOf(*this, {L"ForStepNo", L"FromStepNo", L"BeginAtFixedOfs"});
}

KvScopePtr KvCoefficient::getEndScope() const {
    return FirstScopeOf(*this, {L"ForStepNo", L"ToStepNo", L"EndAtFixedOfs"});
}

std::int32_t KvCoefficient::startStepNo() const {
    return PlainStepNumber(getStartScope());
}

std::int32_t KvCoefficient::endStepNo() const {
    return PlainStepNumber(getEndScope());
}

// ---- Resolution ----

bool KvCoefficient::getScopeInfoLDT(const KvScopePtr& scope, const CoefficientSampleList& samples,
                                    ScopeCurveInfo& info, std::int32_t startOrEnd, const RunShapeParameters& shape,
                                    const ZendalDataGuid& runId) {
    // The -1 is set before any early return, because samplesInScope reads it as the sign of an
    // unresolved end.
    info.index = -1.0;
    info.indexCopy = -1.0;
    if (!scope || !scope->fromOffset() || samples.empty() || scope->hasCycle())
        return false;
    info.target = info.load = info.distance = info.time = info.mass = 0.0;
    info.offsetKind = 0;
    auto [hasOffset, offset, kind, kindAsRead, stepNo, boundType] = ReadBound(scope);
    const CoefficientTestContext& test = Test();

    // This is the case of a bound with no offset value. No search is needed: the bound is the
    // start or the end of the curve itself.
    if ((boundType == KvScope::kBoundAt || boundType == KvScope::kBoundNoOffset) && FromOffsetUnset(*scope)) {
        const std::size_t last = samples.size() - 1;
        // stepNo is -1 when the scope has no plain step number, so such a scope lands here
        // together with steps 0 and 1.
        if (stepNo <= 1) {
            info.index = info.indexCopy = 0.0;
            info.load = Sample(samples, 0).m_l;
            info.distance = Sample(samples, 0).m_fd;
        }
        // This is a separate test and not an else: with a stepCount of 2, step 1 meets both
        // conditions and the last sample's values replace the first's.
        if (stepNo >= test.stepCount() - 1) {
            info.index = info.indexCopy = static_cast<double>(last);
            info.load = Sample(samples, last).m_l;
            info.distance = Sample(samples, last).m_fd;
            // Times count from the first sample and are scaled by 1000: stamps of 5000 and 7500
            // give 2.5.
            info.time = Sample(samples, last).m_ts / 1000.0 - Sample(samples, 0).m_ts / 1000.0;
            info.mass = Sample(samples, last).m_e2;
        }
        // Only the kind is renamed to its measured counterpart; there is no offset value to
        // convert in this branch.
        if (kind == kStress)
            kind = kLoad;
        else if (kind == kStrain)
            kind = kDistance;
        if (kind == kLoad || kind == kDistance || kind == kTime || kind == kMass)
            info.target = ValueOfKind(info, kind);
        info.offsetKind = kind;
        return true;
    }
    if (hasOffset)
        OffsetToMeasured(offset, kind, shape);
    info.offsetKind = kind;

    // Aims at the offset's target and reads the curve where it is first reached.
    const auto resolveTarget = [&, &kind = kind]() {
        // getTargetForScopeAnyType overwrites the kind it is given, so it gets a copy. The copy is
        // already a measured kind, which keeps the target in load or distance, as the crossing
        // search needs, and not in stress or strain.
        std::int32_t targetKind = kind;
        if (!getTargetForScopeAnyType(scope, samples, targetKind, info.target, startOrEnd, shape, runId) ||
            !test.findCrossing(samples, kind, info.target, info.index))
            return false;
        info.indexCopy = info.index;
        return ReadAll(samples, info.index, info);
    };

    // A plain step without an offset that was not settled above has nothing to aim at, so it fails
    // here.
    if (scope->hasStepNoAlone())
        return hasOffset && resolveTarget();
    if (!scope->switchAtToAdd())
        return false;

    // An empty run id stands for the selected run, here and in getTargetForScopeAnyType, so both
    // look for the anchor in the same run.
    const ZendalDataGuid run = runId.isEmpty() ? test.selectedRunId() : runId;
    const KvCoefficientPtr anchor = findAnchorCoefficient(run, scope->field().toWideString());
    if (!anchor) {
        Log(L"anchor coefficient not found\n");
        return false;
    }
    // An anchor without a result has no usable index or position, so this check must come before
    // either is read.
    if (anchor->isUndefined()) {
        Log(L"anchor not yet executed\n");
        return false;
    }
    // The anchor's own index is the starting answer. It stands for algorithms that match neither
    // branch below.
    info.index = info.indexCopy = anchor->getResultIndex();
    const std::wstring algorithm = anchor->getCurrentAlgorithmId();
    if (MovesToAnchorPosition(algorithm)) {
        if (!IndexAtAnchorPosition(*anchor, kind, kindAsRead, getInputAxisType(), samples, shape, info.index))
            return false;
    } else if (algorithm == L"LineIntersection") {
        // The offset counts from the anchor's place, already converted from stress or strain.
        const double signedOffset = boundType == KvScope::kBoundSubtract ? -offset : offset;
        const CoefficientPoint position = anchor->getResultPosition();
        const std::int32_t channel = kind == kLoad ? kLoad : kDistance;
        info.target = signedOffset + (kind == kLoad ? position.y : position.x);
        if (!test.findCrossing(samples, channel, info.target, info.index))
            return false;
    }
    info.indexCopy = info.index;
    if (!ReadAll(samples, info.index, info))
        return false;
    // The target now describes the anchor's place on the curve; it is the final answer when no
    // offset remains to be applied.
    info.target = ValueOfKind(info, kind);
    // A line intersection already has its offset in the index, so going on to resolveTarget would
    // apply it a second time.
    if (std::fabs(offset) <= kNear || algorithm == L"LineIntersection")
        return true;
    return resolveTarget();
}

bool KvCoefficient::getTargetForScopeAnyType(const KvScopePtr& scope, const CoefficientSampleList& samples,
                                             std::int32_t& offsetKind, double& target, std::int32_t startOrEnd,
                                             const RunShapeParameters& shape, const ZendalDataGuid& runId) {
    const CoefficientTestContext& test = Test();
    const ZendalDataGuid run = runId.isEmpty() ? test.selectedRunId() : runId;
    if (samples.empty() || !scope)
        return false;
    const bool anchored = scope->switchAtToAdd();
    const double direction = test.loadDirection();
    // The kind asked for on entry decides the unit of the answer. It is saved because
    // getBoundValue may replace kind with the bound's own.
    const std::int32_t requested = offsetKind;
    double offset = 0.0;
    std::int32_t kind = requested;
    const bool hasOffset = scope->getBoundValue(offset, kind);
    if (!hasOffset)
        offset = 0.0;
    const std::int32_t kindAsRead = kind;
    OffsetToMeasured(offset, kind, shape);
    const std::int32_t boundType = scope->boundType();

    double value = 0.0;
    // An absolute offset is the target as it stands, so neither the step nor the anchor is looked
    // up.
    if (hasOffset && boundType == KvScope::kBoundAt) {
        value = offset;
    } else {
        // A relative bound needs a reference point first: the index stays 0 for steps up to 1, and
        // is replaced for later steps and for anchors.
        double index = 0.0;
        if (scope->hasStepNoAlone()) {
            const std::int32_t stepNo = scope->field().toInt();
            const std::size_t count = samples.size();
            // The stepNo > 1 condition keeps step 1 at the first sample even when it is also the
            // last step by count.
            if (stepNo >= test.stepCount() - 1 && stepNo > 1) {
                index = static_cast<double>(count - 1);
            } else if (stepNo > 1) {
                // An end scope takes the step's last sample, a start scope its first.
                index = -1.0;
                // The step index gives the span directly. Without one, the scan below finds the
                // same thing: a start scope stops at the first match, an end scope keeps
                // overwriting until the last.
                if (SampleRunIndex* const steps = SampleRunIndex::of(samples)) {
                    const SampleStepSpan span = steps->stepSpan(stepNo);
                    index = static_cast<double>(startOrEnd == 0 ? span.first : span.last);
                } else {
                    for (std::size_t i = 0; i < count; ++i) {
                        if (Sample(samples, i).m_sn != stepNo)
                            continue;
                        index = static_cast<double>(i);
                        if (startOrEnd == 0)
                            break;
                    }
                }
                // No sample carries this step number, so there is no reference value to count
                // from.
                if (index < 0.0)
                    return false;
            }
        } else if (anchored) {
            const KvCoefficientPtr anchor = findAnchorCoefficient(run, scope->field().toWideString());
            if (!anchor)
                return false;
            index = anchor->getResultIndex();
            const std::wstring algorithm = anchor->getCurrentAlgorithmId();
            // Any other algorithm keeps the anchor's result index as the reference point.
            if ((MovesToAnchorPosition(algorithm) || algorithm == L"LineIntersection") &&
                !IndexAtAnchorPosition(*anchor, kind, kindAsRead, getInputAxisType(), samples, shape, index))
                return false;
        } else {
            return false;
        }
        // The reference value is read in the bound's measured kind, so that the offset can be
        // added to it in the same unit.
        if (!test.sampleValueAt(samples, kind, index, value))
            return false;
        // Load and distance offsets point the way the test moves; time offsets do not.
        const double sign = boundType == KvScope::kBoundAdd ? 1.0 : boundType == KvScope::kBoundSubtract ? -1.0 : 0.0;
        // With a load of 200, an added offset of 50 and a direction of -1, the target is 150;
        // subtracting gives 250. A time of 12 plus 3 is 15 in either direction. For other bound
        // types the sign is 0 and the curve's own value stands.
        if (kind == kDistance || kind == kLoad)
            value += sign * offset * direction;
        else if (kind == kTime)
            value += sign * offset;
    }
    // A caller that asked for stress or strain gets the value converted back and its kind left
    // alone; every other caller is told the measured kind that was used.
    if (requested == kStress)
        value = Convert(ShapeConversion::LoadToStress, value, shape);
    else if (requested == kStrain)
        value = Convert(ShapeConversion::DistanceToStrain, value, shape);
    else
        offsetKind = kind;
    target = value;
    return true;
}

bool KvCoefficient::getScopePosition(const KvScopePtr& scope, const CoefficientSampleList& samples, double& index,
                                     double& load, double& distance, double& time, double& mass,
                                     std::int32_t startOrEnd, const RunShapeParameters& shape) {
    // The outputs are set before the checks, so a caller that ignores a false result still finds
    // unset values and not old ones.
    index = -1.0;
    load = distance = time = kUnsetValue;
    mass = 0.0;
    if (!scope || samples.empty() || scope->hasCycle())
        return false;
    const CoefficientTestContext& test = Test();
    auto [hasOffset, offset, kind, kindAsRead, stepNo, boundType] = ReadBound(scope);

    const auto takeSample = [&](std::size_t i) {
        index = static_cast<double>(i);
        load = Sample(samples, i).m_l;
        distance = Sample(samples, i).m_fd;
        time = Sample(samples, i).m_ts / 1000.0 - Sample(samples, 0).m_ts / 1000.0;
        return true;
    };
    // FromOffsetUnset also answers true for a missing from-offset field, which this method, unlike
    // getScopeInfoLDT, has not ruled out by now. The pointer test keeps such scopes out of this
    // branch.
    if ((boundType == KvScope::kBoundAt || boundType == KvScope::kBoundNoOffset) && scope->fromOffset() &&
        FromOffsetUnset(*scope)) {
        if (stepNo <= 1)
            return takeSample(0);
        if (stepNo >= test.stepCount() - 1)
            return takeSample(samples.size() - 1);
    }
    // The curve can only be searched by load or distance, so conversion comes before any anchor
    // lookup or crossing.
    if (hasOffset)
        OffsetToMeasured(offset, kind, shape);

    // A final crossing that fails still answers true, the index as the search left it.
    const auto toTarget = [&, &kind = kind]() {
        double target = 0.0;
        std::int32_t targetKind = kind;
        if (!getTargetForScopeAnyType(scope, samples, targetKind, target, startOrEnd, shape, ZendalDataGuid()))
            return false;
        if (!test.findCrossing(samples, kind, target, index))
            return true;
        // The point is read from the curve first, then the searched channel is set to the exact
        // target, so the drawn point sits on the bound itself.
        ReadForDrawing(samples, index, load, distance, time);
        if (kind == kDistance)
            distance = target;
        else if (kind == kLoad)
            load = target;
        else if (kind == kTime)
            time = target;
        return true;
    };

    if (scope->hasStepNoAlone())
        return hasOffset && toTarget();
    if (!scope->switchAtToAdd())
        return false;
    const KvCoefficientPtr anchor = findAnchorCoefficient(test.selectedRunId(), scope->field().toWideString());
    if (!anchor) {
        Log(L"anchor coefficient not found");
        return false;
    }
    if (anchor->isUndefined()) {
        Log(L"not yet executed");
        return false;
    }
    index = anchor->getResultIndex();
    const std::wstring algorithm = anchor->getCurrentAlgorithmId();
    // The steps mirror the anchor handling in getScopeInfoLDT, so a change to one usually belongs
    // in the other, or the drawn bound drifts from the calculated one.
    if (MovesToAnchorPosition(algorithm)) {
        if (!IndexAtAnchorPosition(*anchor, kind, kindAsRead, getInputAxisType(), samples, shape, index))
            return false;
    } else if (algorithm == L"LineIntersection") {
        const double signedOffset = boundType == KvScope::kBoundSubtract ? -offset : offset;
        const CoefficientPoint position = anchor->getResultPosition();
        const double target = signedOffset + (kind == kLoad ? position.y : position.x);
        if (!test.findCrossing(samples, kind == kLoad ? kLoad : kDistance, target, index))
            return false;
    }
    ReadForDrawing(samples, index, load, distance, time);
    // The anchor's place, read just above, is the result when there is no offset left to add.
    if (std::fabs(offset) <= kNear || algorithm == L"LineIntersection")
        return true;
    return toTarget();
}

// ---- Index ranges ----

bool KvCoefficient::getScopeIndexRange(const CoefficientSampleList& samples, std::int32_t& start,
                                       std::int32_t& end, const RunShapeParameters& shape,
                                       const ZendalDataGuid& runId) {
    RequireCurrentTest();
    ScopeCurveInfo first;
    ScopeCurveInfo second;
    // Both ends must resolve, and the start is tried first; samplesInScope is the variant that
    // accepts one missing end.
    if (!getScopeInfoLDT(getStartScope(), samples, first, 0, shape, runId) ||
        !getScopeInfoLDT(getEndScope(), samples, second, 1, shape, runId))
        return false;
    return RoundRange(first.index, second.indexCopy, start, end);
}

bool KvCoefficient::getScopeIndexForRun(const KvScopePtr& scope, const CoefficientSampleList& samples,
                                        std::int32_t& start, std::int32_t& end, const RunShapeParameters& shape,
                                        const ZendalDataGuid& runId) {
    RequireCurrentTest();
    ScopeCurveInfo info;
    if (!getScopeInfoLDT(scope, samples, info, 0, shape, runId))
        return false;
    // A successful resolve leaves both indexes equal, so the range is one sample: 3.4 gives start
    // 3 and end 3.
    return RoundRange(info.index, info.indexCopy, start, end);
}

bool KvCoefficient::samplesInScope(const CoefficientSampleList& samples, std::int32_t& start, std::int32_t& end,
                                   const RunShapeParameters& shape, const ZendalDataGuid& runId) {
    RequireCurrentTest();
    ScopeCurveInfo first;
    ScopeCurveInfo second;
    // The results are deliberately not tested: the indexes of -1 show which end is unresolved.
    getScopeInfoLDT(getStartScope(), samples, first, 0, shape, runId);
    getScopeInfoLDT(getEndScope(), samples, second, 1, shape, runId);
    double from = first.index;
    double to = second.indexCopy;
    if (from == -1.0 && to == -1.0)
        return false;
    // An end that did not resolve is left open and reaches to the edge of the curve. With 500
    // samples a missing end becomes 499.
    if (from == -1.0)
        from = 0.0;
    if (to == -1.0)
        to = static_cast<double>(samples.size()) - 1.0;
    return RoundRange(from, to, start, end);
}

// ---- Point results and anchors ----

bool KvCoefficient::startScopeValue(const CoefficientSampleList& samples, double& value, std::int32_t& offsetKind,
                                    const RunShapeParameters& shape) {
    if (samples.size() < 2)
        return false;
    // The scope is used without a null test, so the coefficient must have one of the start scope
    // keys.
    const KvScopePtr scope = getStartScope();
    double offset = 0.0;
    std::int32_t kind = 0;
    const bool hasOffset = scope->getBoundValue(offset, kind);
    // The kind is reported as read, so it can still say stress when a fixed offset has been
    // converted to load.
    offsetKind = kind;
    const auto atSample = [&](std::size_t i) {
        const StreamMessage& sample = Sample(samples, i);
        value = sample.m_d;
        if (kind == kLoad || kind == kStress)
            value = sample.m_l;
        else if (kind == kTime)
            value = (static_cast<double>(sample.m_ts) - Sample(samples, 0).m_ts) / 1000.0;
        return true;
    };
    // The run's own start and end are settled before the offset is looked at, so an offset on such
    // a scope has no effect.
    if (scope->isRunStartBound())
        return atSample(0);
    if (scope->isRunEndBound())
        return atSample(samples.size() - 1);
    if (hasOffset && scope->boundType() == KvScope::kBoundAt) {
        value = offset;
        if (kind == kStress)
            value = Convert(ShapeConversion::StressToLoad, offset, shape);
        else if (kind == kStrain)
            value = Convert(ShapeConversion::StrainToDistance, offset, shape);
        return true;
    }
    if (!scope->switchAtToAdd())
        return false;
    const KvCoefficientPtr anchor = findAnchorCoefficient(Test().selectedRunId(), scope->field().toWideString());
    if (!anchor)
        return false;
    // Some anchors give their result as a position, whose y serves load and stress and whose x
    // serves every other kind; the rest are read from the curve at their result index.
    if (anchor->usesResultPosition()) {
        const CoefficientPoint position = anchor->getResultPosition();
        value = kind == kLoad || kind == kStress ? position.y : position.x;
    } else {
        const std::int32_t channel = kind == kStrain ? kDistance : kind == kStress ? kLoad : kind;
        if (!Test().sampleValueAt(samples, channel, anchor->getResultIndex(), value))
            return false;
    }
    if (hasOffset && std::fabs(offset) > kNear) {
        std::int32_t measuredKind = kind;
        OffsetToMeasured(offset, measuredKind, shape);
        const std::int32_t boundType = scope->boundType();
        // The offset is applied with its plain sign: 200 with 50 added is 250 whatever the load
        // direction, unlike in getTargetForScopeAnyType.
        if (boundType == KvScope::kBoundAdd)
            value += offset;
        else if (boundType == KvScope::kBoundSubtract)
            value -= offset;
    }
    return true;
}

namespace {

// The run's result that a slope id names, once it has a value; else empty and the debug-log line.
KvCoefficientPtr ExecutedSlope(const ZendalDataGuid& runId, const std::wstring& slopeId, const wchar_t* missing,
                               const wchar_t* notExecuted) {
    RequireCurrentTest();
    const KvCoefficientPtr slope = findAnchorCoefficient(runId, slopeId);
    if (!slope || slope->isUndefined()) {
        // The pointer itself picks the message: a coefficient that exists but has no result yet is
        // reported as not executed.
        ZendalOSServices::installed().writeDebugLog(slope ? notExecuted : missing);
        return {};
    }
    return slope;
}

} // namespace

KvCoefficientPtr KvCoefficient::yieldPointSlope(const ZendalDataGuid& runId) const {
    return ExecutedSlope(runId, getSlopeId(), L"yield point slope coefficient not found",
                         L"yield point slope not yet executed");
}

KvCoefficientPtr KvCoefficient::slopeId2Coefficient(const ZendalDataGuid& runId) const {
    return ExecutedSlope(runId, m_slopeId2, L"slope id 2 coefficient not found", L"slope id 2 not yet executed");
}

KvCoefficientPtr findAnchorCoefficient(const ZendalDataGuid& runId, const std::wstring& label) {
    const CoefficientTestContext& test = Test();
    // An unknown run is answered with an empty pointer before any name is looked up in it.
    if (!test.runExists(runId))
        return {};
    const KvCoefficientPtr found = test.runCoefficientByName(runId, label);
    if (!found)
        return {};
    // Compares with the label as passed in, exactly and with case, not with the found
    // coefficient's own label.
    const auto namesLabel = [&label](const KvScopePtr& scope) {
        return scope && scope->field().toWideString() == label;
    };
    // Guards the resolvers against anchors that refer back to each other. If A is anchored on B
    // and a scope of B names A, asking for A gives nothing. A coefficient anchored on itself is
    // caught the same way.
    for (const KvScopePtr& scope : {found->getStartScope(), found->getEndScope()}) {
        if (!scope || !scope->switchAtToAdd())
            continue;
        const KvCoefficientPtr next = test.runCoefficientByName(runId, scope->field().toWideString());
        if (next && (namesLabel(next->getStartScope()) || namesLabel(next->getEndScope())))
            return {};
    }
    return found;
}

// ---- The data step's coefficients ----

std::wstring LastSlopeResultLabel() {
    const auto coefficients = Test().dataStepCoefficientList();
    if (!coefficients)
        return {};
    // Walking from the back finds the most recently listed slope result; the label is empty when
    // there is no list or no such result.
    for (auto it = coefficients->rbegin(); it != coefficients->rend(); ++it)
        if ((*it)->isSlopeResult())
            return (*it)->label();
    return {};
}

KvCoefficientPtr findCoefficientByLabel(const std::wstring& label) {
    const auto coefficients = Test().dataStepCoefficientList();
    if (!coefficients)
        return {};
    // Case is ignored, so when two labels differ only in case the earlier one in the list is
    // returned.
    for (const KvCoefficientPtr& coefficient : *coefficients)
        if (EqualsNoCase(coefficient->label(), label))
            return coefficient;
    return {};
}

bool EvaluateDependentCoefficient(const std::wstring& label, std::wstring& dependency) {
    const CoefficientTestContext& test = Test();
    if (!test.hasCurrentTest())
        return false;
    const auto coefficients = test.dataStepCoefficientList();
    if (!coefficients)
        return false;
    const auto labelled = [&coefficients](const std::wstring& text) {
        return std::any_of(coefficients->begin(), coefficients->end(),
                           [&text](const KvCoefficientPtr& coefficient) { return coefficient->label() == text; });
    };
    if (!labelled(label))
        return false;
    // An unset dependency or a plain number refers to no coefficient, so there is nothing further
    // to check.
    if (IsUnsetValueText(dependency) || IsPlainNumberText(dependency))
        return true;
    // An exact match is accepted first; only otherwise is case ignored, and the caller's text is
    // then rewritten to the listed spelling.
    if (!labelled(dependency)) {
        const KvCoefficientPtr found = findCoefficientByLabel(dependency);
        if (!found)
            return false;
        dependency = found->label();
    }
    // This must follow the rewrite: for the label Slope, a dependency typed as slope has become
    // Slope by now and is recognised as a reference to itself.
    if (dependency == label)
        return false;
    // Direct self-reference is ruled out above; this walk, which starts from the label, has the
    // last word.
    if (test.dependencyWalkFails(label)) {
        Log(L"Final dependent coef WAS ERROR\n");
        return false;
    }
    return true;
}
