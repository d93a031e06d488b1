/*
 * Places one point on a run's curve by one of five named algorithms and reports a quantity there.
 * computeResult dispatches on the algorithm name, and each branch clears the earlier result and
 * stores the run id before its checks. Limit, offset yield and envelope hand their place over
 * through the stored result index, from which reportAtResultIndex reads the channels. The two
 * intersections instead compute with the straight lines of slope results, so those must already
 * hold values. Following a linked slope also overwrites this object's input axis type. The free
 * functions do the offset line search and the envelope check on plain data.
 */
#include "PointSuperCoefficient.h"

#include "AlgorithmNames.h"
#include "CoefficientTestContext.h"
#include "CurrentGraphKind.h"
#include "GraphKindTables.h"
#include "KvRun.h"
#include "KvTest.h"
#include "Line.h"
#include "LineIntersection.h"
#include "SlopeWindowSearch.h"
#include "StreamMessage.h"
#include "ZendalOSServices.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace {

const std::wstring kSlopeIntersection = L"SlopeIntersection";
const std::wstring kLineIntersection = L"LineIntersection";

// The two identities differ just in their last two flags, which are true only for an algorithm
// that IsKnown accepts.
constexpr CurveAnalysisIdentity kKnownIdentity{L"SuperCoefPoint", L"SuperCoefPointFullName", L"SuperCoefPoint", true,
                                               true};
constexpr CurveAnalysisIdentity kUnknownPointIdentity{L"SuperCoefPoint", L"SuperCoefPointFullName",
                                                      L"SuperCoefPoint", false, false};

// Shared tolerance: slopes and offsets within it count as zero, indexes and corner distances
// within it count as equal.
constexpr double kPointNear = 5e-8;

// Keep this list in step with the branches of computeResult and with algorithmNames: a name
// missing here is set up without scopes even if a branch computes it.
bool IsKnown(const std::wstring& algorithm) {
    return algorithm == AlgorithmName::kLimit || algorithm == AlgorithmName::kOffsetYield ||
           algorithm == kSlopeIntersection || algorithm == kLineIntersection ||
           algorithm == AlgorithmName::kEnvelope;
}

bool IsIntersection(const std::wstring& algorithm) {
    return algorithm == kSlopeIntersection || algorithm == kLineIntersection;
}

// Stress and strain bounds are searched on the load and distance channels.
std::int32_t ChannelOfBound(std::int32_t kind) { return kind == 5 ? 2 : kind == 6 ? 1 : kind; }

// Result types are numbered differently from sample channels: load is result type 1 but channel 2,
// distance is result type 2 but channel 1. Don't pass one where the other is expected.
bool IsLoadOrStressType(std::int32_t type) { return type == 1 || type == 4 || type == 34; }
bool IsDistanceOrStrainType(std::int32_t type) { return type == 2 || type == 5 || type == 33; }
bool IsDistanceRateKind(std::int32_t kind) { return kind == 30 || kind == 32; }
bool IsLoadRateKind(std::int32_t kind) { return kind == 29 || kind == 31; }
// For these kinds x is distance or strain and y is load or stress. For the rate kinds above, x is
// time and y is the distance or the load.
bool IsCurveSlopeKind(std::int32_t kind) { return kind == 24 || kind == 28; }

// The value reported by an intersection at (x, y) of a slope kind; false where the result type has none.
bool IntersectionValue(std::int32_t resultType, std::int32_t slopeKind, double x, double y, double timeValue,
                       double& value) {
    // A quantity that is on neither axis of the slope's graph is reported as 0. With a distance
    // rate kind and the point (4, 200), a load type gives 0, a distance type 200 and the time type
    // 4.
    if (IsLoadOrStressType(resultType))
        value = IsDistanceRateKind(slopeKind) ? 0.0 : y;
    else if (IsDistanceOrStrainType(resultType))
        value = IsCurveSlopeKind(slopeKind) ? x : IsDistanceRateKind(slopeKind) ? y : 0.0;
    else if (resultType == 3)
        value = IsCurveSlopeKind(slopeKind) ? timeValue : x;
    else
        return false;
    return true;
}

} // namespace

std::int32_t FindOffsetYieldCrossing(const CurveSeries& series, std::int32_t first, double slope, double x0,
                                     bool& leftFound) {
    leftFound = false;
    const std::int32_t count = static_cast<std::int32_t>(series.size());
    const std::int32_t last = count - 7;
    // The line's y at x = 0, so that (y - c) / slope is the line's x at height y. With slope 200
    // and x0 0.002, c is -0.4, and at y = 1.6 the line is at x = 0.01.
    const double c = -x0 * slope;
    const auto leftOf = [&](std::int32_t i) {
        const SeriesPoint& p = series[static_cast<std::size_t>(i)];
        return (p.y - c) / slope > p.x;
    };
    // With a rising line both tests say the same apart from rounding. With a falling line they
    // cover opposite sides, so both are needed for "left of or above".
    const auto leftOrAbove = [&](std::int32_t i) {
        const SeriesPoint& p = series[static_cast<std::size_t>(i)];
        return (p.y - c) / slope > p.x || p.y > (p.x - x0) * slope;
    };
    // A negative start is moved to the first sample. The scan tests points up to count - 7, and a
    // series of fewer than seven points gives -1 at once.
    std::int32_t left = std::max(first, 0);
    while (left < count - 6 && !leftOf(left))
        ++left;
    if (left >= count - 6)
        return -1;
    leftFound = true;
    // The restart loop ends just after the last point left of or above the line; the point that first
    // left the line is one of them.
    std::int32_t lastAbove = last;
    // Walks back from the end rather than forward, so earlier dips across the line are passed
    // over. It stops at `left` at the latest.
    while (lastAbove > left && !leftOrAbove(lastAbove))
        --lastAbove;
    // With 20 points `last` is 13: a last point above at 9 gives 10, but one at 12 gives 13 and so
    // -1. As `left` is at least 0, a crossing found is at least 1, and callers may read the point
    // before it.
    const std::int32_t crossing = lastAbove + 1;
    return crossing >= last ? -1 : crossing;
}

void CheckEnvelopeSample(const std::vector<EnvelopeCorner>& corners, std::size_t segment, bool push, double x,
                         double y, std::int32_t& aboveOk, std::int32_t& belowOk) {
    // `segment` must have a corner after it, which FindEnvelopeSegment ensures.
    const EnvelopeCorner& from = corners[segment];
    const EnvelopeCorner& to = corners[segment + 1];
    const double width = to.x - from.x;
    // Two corners at the same x would divide by zero; the second one's limits are taken then. This
    // arises for x on the last corner when the last two share a distance. Otherwise the limits are
    // interpolated: from upper 100 at x = 0 to 200 at x = 10, x = 2.5 gives t = 0.25 and upper
    // 125.
    const double t = width == 0.0 ? 1.0 : (x - from.x) / width;
    const double upper = from.upper + (to.upper - from.upper) * t;
    const double lower = from.lower + (to.lower - from.lower) * t;
    // The flags only ever drop, so one sample outside decides for the whole run. A sample exactly
    // on a line counts as inside. For push the comparisons turn round: with upper -100, a load of
    // -120 is past it.
    if (aboveOk == 1 && (push ? y < upper : y > upper))
        aboveOk = 0;
    if (belowOk == 1 && (push ? y > lower : y < lower))
        belowOk = 0;
}

bool FindEnvelopeSegment(const std::vector<EnvelopeCorner>& corners, bool push, double x, std::size_t& segment) {
    if (corners.size() < 2)
        return false;
    const double firstX = corners.front().x;
    const double lastX = corners.back().x;
    // Both end corners belong to the envelope. For push the corners descend, so the first one
    // holds the largest x.
    if (push ? (x > firstX || x < lastX) : (x < firstX || x > lastX))
        return false;
    // The first corner past x ends its segment.
    const auto past = push ? std::upper_bound(corners.begin(), corners.end(), x,
                                              [](double value, const EnvelopeCorner& c) { return value > c.x; })
                           : std::upper_bound(corners.begin(), corners.end(), x,
                                              [](double value, const EnvelopeCorner& c) { return value < c.x; });
    // At least 1, because x has been checked not to lie before the first corner. With corners at
    // 0, 5 and 10, x = 5 gives 2 and so segment 1, while x = 10 gives 3, which is cut to 2 and
    // also ends in segment 1.
    const std::size_t end = static_cast<std::size_t>(past - corners.begin());
    // x on the last corner: the last segment.
    segment = std::min(end, corners.size() - 1) - 1;
    return true;
}

void CheckEnvelope(const std::vector<EnvelopeCorner>& corners, bool push, const CoefficientSampleList& samples,
                   std::int32_t& aboveOk, std::int32_t& belowOk) {
    // A run's distance moves on slowly: the segment of the sample before is tried first. It is the
    // search's answer exactly when x lies from its start up to, not including, the next corner.
    const auto inSegment = [&corners, push](std::size_t segment, double x) {
        const double start = corners[segment].x;
        const double next = corners[segment + 1].x;
        return push ? start >= x && x > next : start <= x && x < next;
    };
    std::size_t segment = 0;
    bool hinted = false;
    for (const StreamMessagePtr& sample : samples) {
        // Neither flag can rise again, so the remaining samples cannot change the answer.
        if (aboveOk == 0 && belowOk == 0)
            return;
        const double x = sample->m_d;
        const double y = sample->m_l;
        // The hint must be tested first: with fewer than two corners no segment is ever found, and
        // inSegment would read past the corners. A sample outside the envelope's distances is
        // skipped without touching the flags, and the next one gets a full search.
        if (!(hinted && inSegment(segment, x))) {
            hinted = FindEnvelopeSegment(corners, push, x, segment);
            if (!hinted)
                continue;
        }
        CheckEnvelopeSample(corners, segment, push, x, y, aboveOk, belowOk);
    }
}

PointSuperCoefficient::PointSuperCoefficient() {
    applyToolId(0, 0, AlgorithmName::kLimit);
}

PointSuperCoefficient::PointSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType,
                                             const std::wstring& algorithm)
    : KvSuperCoefficient(resultType) {
    // The result type is read back from the base class, not taken from the argument, so the
    // identity matches what the base holds.
    applyToolId(inputAxisType, this->resultType(), algorithm);
}

bool PointSuperCoefficient::offersLoadDistanceOrStressStrainAxes() const {
    const std::wstring algorithm = getCurrentAlgorithmId();
    return algorithm != AlgorithmName::kOffsetYield && algorithm != kLineIntersection;
}

bool PointSuperCoefficient::offersStressPerStrainAxes() const {
    return getCurrentAlgorithmId() == AlgorithmName::kOffsetYield;
}

bool PointSuperCoefficient::usesResultPosition() const { return IsIntersection(getCurrentAlgorithmId()); }

bool PointSuperCoefficient::showsInBodyPasses(std::int32_t graphKind) const {
    return graphKind >= 0 && graphKind <= 7 && showsOnGraphKind(graphKind);
}

// An intersection needs a selected run that still exists and a slope result with a value for it.
// The axis compared is this object's own, which the compute methods copy from the slope, so it
// follows the last computation.
bool PointSuperCoefficient::showsOnGraphKind(std::int32_t graphKind) const {
    if (!IsIntersection(getCurrentAlgorithmId()))
        return true;
    const ZendalDataGuid selected = CoefficientTestContext::current().selectedRunId();
    if (selected.isEmpty() || !CoefficientTestContext::current().runExists(selected))
        return false;
    const KvCoefficientPtr slope = yieldPointSlope(selected);
    return slope && slope->isValueSet() && getInputAxisType() == GraphSlopeDataKind(graphKind);
}

std::vector<std::wstring> PointSuperCoefficient::algorithmNames() const {
    std::vector<std::wstring> names{AlgorithmName::kLimit};
    // The offset yield goes second in the list, before the intersections and the envelope, when it
    // is offered.
    if (CoefficientTestContext::current().sampleStepHasShapeGeometry() && CurrentGraphKind() == 3)
        names.push_back(AlgorithmName::kOffsetYield);
    names.insert(names.end(), {kSlopeIntersection, AlgorithmName::kEnvelope, kLineIntersection});
    return names;
}

void PointSuperCoefficient::applyDefaultLabel() { setDefaultLabel(composeDefaultLabel(L"SuperPoint", false)); }

void PointSuperCoefficient::setup(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& algorithm) {
    // An unknown name still gets an identity, but its scopes are cleared. The qualified call runs
    // the base version even if clearScopes is overridden.
    const bool known = IsKnown(algorithm);
    applyIdentity(L"TbPoint", algorithm, resultType, L"SuperCoefPoint", L"SuperCoefPointFullName",
                  known ? kKnownIdentity : kUnknownPointIdentity, inputAxisType);
    if (known)
        addFixedOffsetScopes(2, 1);
    else
        KvCoefficient::clearScopes();
}

void PointSuperCoefficient::computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    const std::wstring algorithm = getCurrentAlgorithmId();
    if (algorithm == AlgorithmName::kLimit) {
        computeLimit(runId, samples);
    } else if (algorithm == AlgorithmName::kOffsetYield) {
        computeOffsetYield(runId, samples);
    } else if (algorithm == kSlopeIntersection) {
        computeSlopeIntersection(runId, samples);
    } else if (algorithm == kLineIntersection) {
        computeLineIntersection(runId, samples);
    } else if (algorithm == AlgorithmName::kEnvelope) {
        computeEnvelope(runId, samples);
    } else {
        // A fresh holder replaces the old one, so no value of an earlier algorithm stays behind.
        setValueHolder(makeResultField(L"SuperCoefPoint"));
        KvCoefficient::clearScopes();
        clearTolerances();
    }
}

bool PointSuperCoefficient::resultPointOnGraph(const ZendalDataGuid&, std::int32_t graphKind,
                                               CoefficientPoint& point) const {
    if (!IsIntersection(getCurrentAlgorithmId()))
        return false;
    const CoefficientPoint position = getResultPosition();
    point = {position.x, position.y, 0.0};
    // Push runs are shown with the load turned positive; x is turned only on graph kinds 2 and 3.
    // A stored (-0.01, -500) becomes (0.01, 500) there and (-0.01, 500) on other kinds.
    if (testLoadDirection() == -1) {
        point.y = -point.y;
        if (graphKind == 2 || graphKind == 3)
            point.x = -point.x;
    }
    return true;
}

KvCoefficientPtr PointSuperCoefficient::usableSlope(const KvCoefficientPtr& slope) const {
    if (!slope || !slope->isValueSet())
        return {};
    const std::wstring text = slope->valueHolder()->toWideString();
    if (text.empty() || !(text.front() == L'-' || std::iswdigit(text.front())))
        return {};
    return slope;
}

bool PointSuperCoefficient::elasticLine(const ZendalDataGuid& runId, const CurveSeries& series, double& slope,
                                        SeriesPoint& mean, std::int32_t& windowEnd) {
    slope = 0.0;
    // The linked slope takes precedence, and its input axis type is adopted as a side effect. Its
    // end index is cut to a whole sample, where the offset yield search starts.
    if (const KvCoefficientPtr linked = usableSlope(yieldPointSlope(runId))) {
        slope = linked->valueHolder()->toDouble();
        const CoefficientPoint position = linked->getResultPosition();
        mean = {position.x, position.y};
        windowEnd = static_cast<std::int32_t>(std::trunc(linked->getEndResultIndex()));
        if (linked->getInputAxisType() != getInputAxisType())
            setInputAxisType(linked->getInputAxisType());
    }
    // No linked slope, or one that is practically flat, falls through to the search for a linear
    // region, which then supplies the slope, mean point and window end.
    if (std::fabs(slope) > kPointNear)
        return true;
    std::int32_t windowStart = 0;
    return FindLinearRegionSlope(series, slope, mean, windowStart, windowEnd);
}

bool PointSuperCoefficient::findLimitPoint(const CoefficientSampleList& samples, const RunShapeParameters& shape,
                                           const ZendalDataGuid& runId, std::int32_t direction) {
    ScopeCurveInfo info;
    const bool found = getScopeInfoLDT(getStartScope(), samples, info, 0, shape, runId);
    // The scope's place is stored even when it was not found, before the early return.
    setScopeIndexes(info.index, getScopeEndIndex(), info.index);
    if (!found)
        return false;
    // Kind 3 is time, for which the crossing number is set to 1. This changes the stored setting,
    // not just this search.
    if (info.offsetKind == 3)
        setIndexConstraint(1);
    const std::int32_t n = getIndexConstraint();
    const double lastSample = static_cast<double>(samples.size() - 1);
    // No sample follows the last one, so a place there satisfies a crossing number of 0 or 1,
    // while asking for the second crossing fails.
    if (std::fabs(info.index - lastSample) <= kPointNear)
        return n <= 1;
    // Zero means no crossing search: the scope's own place is the result.
    if (n == 0)
        return true;
    double crossing = -1.0;
    // Stress and strain bounds are searched on the load and distance channels. The result index is
    // changed only when the crossing exists.
    if (!RunFindNthCrossing(samples, n, ChannelOfBound(info.offsetKind), info.target, crossing, direction))
        return false;
    setResultIndex(crossing);
    return true;
}

bool PointSuperCoefficient::reportAtResultIndex(const CoefficientSampleList& samples, const RunShapeParameters& shape,
                                                bool withMass) {
    const double index = getResultIndex();
    double load = 0.0;
    double distance = 0.0;
    double time = 0.0;
    double mass = 0.0;
    // All channels are read before the value is written, so a failure leaves the holder untouched.
    // The mass channel is required whenever `withMass` is set, even if the result type does not
    // use it.
    if (!RunSampleValueAt(samples, 2, index, load) || !RunSampleValueAt(samples, 1, index, distance) ||
        !RunSampleValueAt(samples, 3, index, time) || (withMass && !RunSampleValueAt(samples, 7, index, mass)))
        return false;
    double value = 0.0;
    if (withMass && resultType() == 35)
        value = mass;
    else if (!QuantityOfResultType(resultType(), load, distance, time, shape, value))
        return false;
    valueHolder()->setDouble(value);
    return true;
}

void PointSuperCoefficient::computeLimit(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    clearResult();
    setRunId(runId);
    const std::int32_t direction = testLoadDirection();
    // Fewer than three samples leave the cleared result.
    if (samples.size() < 3)
        return;
    const RunShapeParameters shape = CollectRunShapeParameters(runId, gKvTestPtr->findRunById(runId).get());
    if (findLimitPoint(samples, shape, runId, direction))
        reportAtResultIndex(samples, shape, true);
}

void PointSuperCoefficient::computeOffsetYield(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    clearResult();
    setRunId(runId);
    const std::int32_t direction = testLoadDirection();
    const RunShapeParameters shape = CollectRunShapeParameters(runId, gKvTestPtr->findRunById(runId).get());
    // Marks "no place" until a crossing is found; the early returns below rely on it.
    setResultIndex(-1.0);
    const CurveSeries* series = inputAxisSeries(samples, shape);
    if (!series)
        return;
    double slope = 0.0;
    SeriesPoint mean;
    std::int32_t first = 0;
    if (!elasticLine(runId, *series, slope, mean, first))
        return;
    const std::int32_t count = static_cast<std::int32_t>(series->size());
    if (first > count - 7)
        return;

    // Where the elastic line meets y = 0, moved right by the offset. With mean (0.003, 400), slope
    // 200000 and 0.2 percent: 0.003 - 0.002 + 0.002 = 0.003.
    const double x0 = mean.x - mean.y / slope + getPercentOffsetYield() / 100.0;
    bool leftFound = false;
    const std::int32_t i = FindOffsetYieldCrossing(*series, first, slope, x0, leftFound);
    if (!leftFound)
        ZendalOSServices::installed().writeDebugLog(L"    STATUS NOT FOUND\n");
    if (i < 0)
        return;
    // Provisional whole-sample place; it stands if the two lines below do not meet.
    setResultIndex(i);

    // The curve crosses the offset line between these two points, so both are taken as straight
    // lines over the same x range and intersected for a finer place than the sample spacing.
    const SeriesPoint& before = (*series)[static_cast<std::size_t>(i - 1)];
    const SeriesPoint& at = (*series)[static_cast<std::size_t>(i)];
    const auto lineY = [slope, x0](double x) { return (x - x0) * slope; };
    const Vantrel::Geometry::Line curve({before.x, before.y, 0.0}, {at.x, at.y, 0.0}, 2);
    const Vantrel::Geometry::Line offset({before.x, lineY(before.x), 0.0}, {at.x, lineY(at.x), 0.0}, 2);
    LineIntersection meeting;
    if (!meeting.intersect(curve, offset))
        return;
    double distance = StrainToDistance(meeting.pointX(), shape);
    // The series' strain has to be given the sign of the recorded distance before the samples are
    // searched for it.
    if (direction == -1)
        distance = -distance;
    double index = -1.0;
    const bool crossed = RunFindCrossing(samples, 1, distance, index);
    // Replaces the provisional index, also when the search failed. The reported quantity is then
    // read from the samples at this index, not from the meeting point itself.
    setResultIndex(index);
    if (!crossed || !reportAtResultIndex(samples, shape, true))
        return;
    computeOffsetLinePoints(runId, samples, m_lineStart, m_lineEnd);
}

void PointSuperCoefficient::computeOffsetLinePoints(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                                    CoefficientValuePair& first, CoefficientValuePair& second) {
    first = {};
    second = {};
    const CurveSeries* series = inputAxisSeries(samples, shapeOfRun(runId));
    double slope = 0.0;
    SeriesPoint mean;
    std::int32_t windowEnd = 0;
    if (!series || !elasticLine(runId, *series, slope, mean, windowEnd))
        return;
    const double offset = getPercentOffsetYield() / 100.0;
    // With no offset the general formula would give the same point twice and no direction, so a
    // fixed x step of 0.01 is used. Otherwise the offset is also the step: mean (0.003, 400),
    // slope 200000 and 0.2 percent give (0.005, 400) and (0.007, 800).
    if (std::fabs(offset) <= kPointNear) {
        first = {mean.x, mean.y};
        second = {mean.x + 0.01, mean.y + 0.01 * slope};
    } else {
        first = {mean.x + offset, mean.y};
        second = {mean.x + 2.0 * offset, mean.y + offset * slope};
    }
}

double PointSuperCoefficient::offsetPercentForPoint(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                                    const CoefficientValuePair& point) {
    const CurveSeries* series = inputAxisSeries(samples, shapeOfRun(runId));
    double slope = 0.0;
    SeriesPoint mean;
    std::int32_t windowEnd = 0;
    if (!series || !elasticLine(runId, *series, slope, mean, windowEnd) || std::fabs(slope) <= kPointNear)
        return 0.2;
    // Inverse of the offset line: the elastic line's x at the point's height is subtracted from
    // the point's x. With mean (0.003, 400) and slope 200000, the point (0.007, 800) gives 0.007 -
    // 0.005 = 0.002, so 0.2 percent.
    return (point.first - (mean.x - (mean.y - point.second) / slope)) * 100.0;
}

void PointSuperCoefficient::computeSlopeIntersection(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    clearResult();
    setRunId(runId);
    const std::int32_t direction = testLoadDirection();
    const RunShapeParameters shape = shapeOfRun(runId);
    const KvCoefficientPtr slopeResult = usableSlope(yieldPointSlope(runId));
    if (!slopeResult)
        return;
    const std::int32_t kind = slopeResult->getInputAxisType();
    setInputAxisType(kind);
    const double m = slopeResult->valueHolder()->toDouble();
    double meanX = slopeResult->getResultPosition().x;
    double meanY = slopeResult->getResultPosition().y;
    if (samples.size() < 2 || !inputAxisSeries(samples, shape))
        return;

    double v = 0.0;
    std::int32_t boundKind = 0;
    if (!startScopeValue(samples, v, boundKind, shape))
        return;
    double index = -1.0;
    // The bound has to be reached by the run itself, or there is no result. The search needs the
    // raw load or distance, so it must come before the conversion to stress or strain below.
    const bool crossed = RunFindCrossing(samples, ChannelOfBound(boundKind), v, index);
    setResultIndex(index);
    if (!crossed)
        return;
    setScopeIndexes(index, index, index);
    if (boundKind == 5)
        v = LoadToStress(v, shape);
    else if (boundKind == 6)
        v = DistanceToStrain(v, shape);

    const bool push = direction == -1;
    bool horizontal = false;
    bool vertical = false;
    // A bound on the graph's y quantity is a horizontal line, one on its x quantity a vertical
    // line. For a push run of a curve slope the mean point is negated on both axes, which leaves
    // the slope as it is.
    if (IsCurveSlopeKind(kind)) {
        horizontal = boundKind == 2 || boundKind == 5;
        vertical = boundKind == 1 || boundKind == 6 || boundKind == 7;
        if (push) {
            meanX = -meanX;
            meanY = -meanY;
        }
    } else if (IsDistanceRateKind(kind)) {
        horizontal = boundKind == 1 || boundKind == 6;
        vertical = boundKind == 3;
    } else if (IsLoadRateKind(kind)) {
        horizontal = boundKind == 2 || boundKind == 5;
        vertical = boundKind == 3;
    }
    const bool overTime = IsDistanceRateKind(kind) || IsLoadRateKind(kind);
    double x = 0.0;
    double y = 0.0;
    if (horizontal) {
        // A flat slope line is parallel to a horizontal bound and would divide by zero.
        if (std::fabs(m) <= kPointNear) {
            ZendalOSServices::installed().writeDebugLog(L"no intersection\n");
            return;
        }
        // Over time only y changes sign for push, so the bound is turned to match the slope line.
        // Mean (2, 100), slope 50 and bound 200 give x = 2 - (100 - 200) / 50 = 4; a push bound of
        // -200 gives the same x, with y = -200.
        x = meanX - (meanY - (push && overTime ? -v : v)) / m;
        y = v;
    } else if (vertical) {
        // So steep a line is taken as parallel to the vertical bound.
        if (std::fabs(m) > 999999999.0) {
            ZendalOSServices::installed().writeDebugLog(L"no intersection\n");
            return;
        }
        y = meanY - (meanX - v) * m;
        x = v;
        // Brings y back to the push run's own sign, which the slope line did not carry.
        if (push && overTime)
            y = -y;
    }
    // The position is stored even for a result type that has no value here, as it also serves for
    // drawing the point.
    setResultPosition({x, y, 0.0});
    double value = 0.0;
    if (IntersectionValue(resultType(), kind, x, y, v, value))
        valueHolder()->setDouble(value);
}

void PointSuperCoefficient::computeLineIntersection(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    clearResult();
    setRunId(runId);
    const std::int32_t direction = testLoadDirection();
    const KvCoefficientPtr first = usableSlope(yieldPointSlope(runId));
    if (!first)
        return;
    const std::int32_t kind = first->getInputAxisType();
    setInputAxisType(kind);
    const KvCoefficientPtr second = usableSlope(slopeId2Coefficient(runId));
    // Lines of different kinds have different axes, so their meeting point would mean nothing.
    if (!second || second->getInputAxisType() != kind)
        return;
    // Kind 30 has distance on its y axis, so the stored result type is changed to distance.
    if (kind == 30)
        setResultType(2);
    double mA = first->valueHolder()->toDouble();
    double mB = second->valueHolder()->toDouble();
    double xA = first->getResultPosition().x;
    double yA = first->getResultPosition().y;
    double xB = second->getResultPosition().x;
    double yB = second->getResultPosition().y;
    // Negating both axes keeps a line's slope, so the curve kinds turn only their points. With
    // time on x only y is turned, and the slope must turn with it.
    if (direction == -1) {
        if (IsCurveSlopeKind(kind)) {
            xA = -xA;
            yA = -yA;
            xB = -xB;
            yB = -yB;
        } else if (kind == 29 || kind == 30) {
            yA = -yA;
            yB = -yB;
            mA = -mA;
            mB = -mB;
        }
    }
    // Builds the line from two points one unit apart, however steep it is. A slope of 0.75 has
    // length 1.25 and steps by (0.8, 0.6).
    const auto along = [](double x, double y, double m) {
        const double length = std::sqrt(1.0 + m * m);
        return Vantrel::Geometry::Line({x, y, 0.0}, {x + 1.0 / length, y + m / length, 0.0}, 2);
    };
    LineIntersection meeting;
    if (!meeting.intersect(along(xA, yA, mA), along(xB, yB, mB)) || samples.size() < 2)
        return;
    const double x = meeting.point().x();
    const double y = meeting.point().y();
    setResultPosition({x, y, 0.0});
    double value = 0.0;
    if (IntersectionValue(resultType(), kind, x, y, 0.0, value))
        valueHolder()->setDouble(value);
}

void PointSuperCoefficient::computeEnvelope(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    clearResult();
    setRunId(runId);
    const std::int32_t direction = testLoadDirection();
    if (samples.size() < 3)
        return;
    const KvRunPtr run = gKvTestPtr->findRunById(runId);
    const RunShapeParameters shape = CollectRunShapeParameters(runId, run.get());
    // The point's own limit result comes first; without it no envelope is checked and the flags
    // below are not set.
    if (!findLimitPoint(samples, shape, runId, direction) || !reportAtResultIndex(samples, shape, false))
        return;
    // Passing is the starting state, and it stays when the run or a second corner is not there.
    setOverallResult(1);
    setLimitResults(1, 1);
    if (!run)
        return;

    const bool push = direction == -1;
    std::vector<EnvelopeCorner> corners;
    for (const KvCoefficientPtr& other : run->coefficients()) {
        if (!other || other->getCurrentAlgorithmId() != AlgorithmName::kEnvelope)
            continue;
        // A limit without a field counts as 0, unlike an unset one, which drops the corner.
        const auto limit = [&other](std::int32_t i) {
            const CoefficientFieldPtr field = other->getTolerance(i);
            return field ? field->toDouble() : 0.0;
        };
        const double t0 = limit(0);
        const double t1 = limit(1);
        if (t0 == kUnsetValue || t1 == kUnsetValue)
            continue;
        ScopeCurveInfo at;
        // A corner whose scope does not lie on the run has no place on it.
        if (!other->getScopeInfoLDT(other->getStartScope(), samples, at, 0, shape, runId))
            continue;
        // "Upper" is the limit further from zero in the test's direction: limits 80 and 100 give
        // upper 100 for pull, -80 and -100 give upper -100 for push.
        corners.push_back({at.distance, push ? std::min(t0, t1) : std::max(t0, t1),
                           push ? std::max(t0, t1) : std::min(t0, t1)});
    }
    if (corners.size() < 2)
        return;
    // The segment search needs this order. Stability matters as well: of corners at the same
    // distance, the one listed first on the run stays first and is the one kept below.
    std::stable_sort(corners.begin(), corners.end(), [push](const EnvelopeCorner& a, const EnvelopeCorner& b) {
        return push ? a.x > b.x : a.x < b.x;
    });
    std::vector<EnvelopeCorner> kept{corners.front()};
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const EnvelopeCorner& previous = kept.back();
        const bool bothZero = previous.upper == 0.0 && previous.lower == 0.0;
        // Drops a corner at the distance of the one kept before it, unless that one has both
        // limits 0; then both stay and form a step. If a single corner remains, no segment is
        // found and both flags stay 1.
        if (std::fabs(corners[i].x - previous.x) <= kPointNear && !bothZero)
            continue;
        kept.push_back(corners[i]);
    }
    std::int32_t above = 1;
    std::int32_t below = 1;
    CheckEnvelope(kept, push, samples, above, below);
    setLimitResults(above, below);
    // The overall result passes only if the curve crossed neither line.
    setOverallResult(above == 1 && below == 1 ? 1 : 0);
}
