/*
 * Works out spring results from a run's load and distance samples: free length, spring constant,
 * spring rate, initial tension and solid length. Each computeResult resolves scopes or searches
 * the samples, records scope indexes on the way and sets the value only as its last step, so an
 * early return leaves the value holder untouched. The free length search also feeds the spring
 * constant and the initial tension, while the solid length comes from two fitted lines. Thresholds
 * scale with the load cell's capacity.
 */
#include "SpringMeasurements.h"

#include "IniSettings.h"
#include "KvFreeLengthDiscoveredCoefficient.h"
#include "KvInitialTensionDiscoveredCoefficient.h"
#include "KvScope.h"
#include "KvSolidLengthDiscoveredCoefficient.h"
#include "KvSpringConstantDiscoveredCoefficient.h"
#include "KvSpringRateDiscoveredCoefficient.h"
#include "LineIntersection.h"
#include "LoadCellCatalogue.h"
#include "SampleChannelMemory.h"
#include "StreamMessage.h"
#include "ZendalOSServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::wstring G12(double value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.12g", value);
    return text;
}

double Load(const CoefficientSampleList& samples, std::int32_t i) {
    return static_cast<double>(samples[static_cast<std::size_t>(i)]->m_l);
}

double Distance(const CoefficientSampleList& samples, std::int32_t i) {
    return static_cast<double>(samples[static_cast<std::size_t>(i)]->m_d);
}

// The load and corrected distance at a resolved scope; false when it cannot be resolved or read.
bool ReadScopePoint(KvCoefficient& result, const KvScopePtr& scope, const CoefficientSampleList& samples,
                    std::int32_t startOrEnd, const ZendalDataGuid& runId, double& index, double& load,
                    double& distance) {
    KvCoefficient::ScopeCurveInfo info;
    if (!result.getScopeInfoLDT(scope, samples, info, startOrEnd, RunShapeParameters{}, runId))
        return false;
    // The index is handed out before the two reads, so on false it may be set while load or
    // distance is not; callers return at once.
    index = info.index;
    const CoefficientTestContext& test = CoefficientTestContext::current();
    return test.sampleValueAt(samples, 2, index, load) && test.sampleValueAt(samples, 1, index, distance);
}

// The load where the scope resolves; the resolved index goes to `index`.
bool LoadAtScope(KvCoefficient& result, const KvScopePtr& scope, const CoefficientSampleList& samples,
                 const ZendalDataGuid& runId, double& index, double& load) {
    KvCoefficient::ScopeCurveInfo info;
    if (!result.getScopeInfoLDT(scope, samples, info, 1, RunShapeParameters{}, runId))
        return false;
    index = info.index;
    return CoefficientTestContext::current().sampleValueAt(samples, 2, index, load);
}

// The orthogonal fit of the samples' (distance, load) points.
bool FitDistanceLoad(CoefficientSampleList::const_iterator first, std::int32_t count, double& slope,
                     double& meanDistance, double& meanLoad) {
    // fitLineSlope takes plain float arrays, so the fields are copied out first. A negative
    // `count` would become a huge vector size; both callers refuse small counts beforehand.
    std::vector<float> distances(static_cast<std::size_t>(count));
    std::vector<float> loads(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < distances.size(); ++i, ++first) {
        distances[i] = (*first)->m_d;
        loads[i] = (*first)->m_l;
    }
    return CoefficientTestContext::current().fitLineSlope(count, distances.data(), loads.data(), slope,
                                                          meanDistance, meanLoad);
}

// 0 stands both for no test and for a test without a load direction, so one check in the callers
// refuses either.
std::int32_t Direction() {
    const CoefficientTestContext& test = CoefficientTestContext::current();
    return test.hasCurrentTest() ? test.loadDirection() : 0;
}

// The first index from `from` up to `end` (excluded), or from `end` - 1 down to `from` when `backwards`,
// whose load reaches [FreeLength] PercentThreshold of the load cell's capacity; -1 when none does or
// when the list searched holds under 51 samples.
std::int32_t FirstLoadAtThreshold(const CoefficientSampleList& samples, std::size_t searchedSize, std::int32_t from,
                                  std::int32_t end, bool backwards) {
    const double capacity = CurrentLoadCellCapacity();
    const double percent = ReadIniDouble(IniFileName, L"FreeLength", L"PercentThreshold", L"0.1");
    // Both branches mean the same percentage; the default takes a single division and so avoids
    // the rounding of percent / 100. A capacity of 500 gives 0.5 at 0.1 percent and 1.0 at 0.2
    // percent.
    const double threshold = percent == 0.1 ? capacity / 1000.0 : percent / 100.0 * capacity;
    // `searchedSize` need not be the length of `from` to `end`: the backward search passes the
    // size of its range, the forward one that of the whole list.
    if (searchedSize < 51)
        return -1;
    if (SampleRunIndex* const index = SampleRunIndex::of(samples))
        return index->firstLoadReaching(from, end, threshold, backwards);
    if (backwards) {
        for (std::int32_t i = end - 1; i >= from; --i)
            if (std::fabs(Load(samples, i)) >= threshold)
                return i;
        return -1;
    }
    SampleChannelReader loads(samples, SampleChannel::Load);
    for (std::int32_t i = from; i < end; ++i)
        if (std::fabs(static_cast<double>(loads.at(static_cast<std::size_t>(i)))) >= threshold)
            return i;
    return -1;
}

// The free length at sample `at`, logged with the index the search counted (`searchIndex`).
bool FoundFreeLength(const CoefficientSampleList& samples, std::int32_t at, std::int32_t searchIndex,
                     double& freeLength) {
    LogDebugText(L"index of free length: " + std::to_wstring(searchIndex) + L", dist: " +
                 G12(Distance(samples, at)) + L", load: " + G12(Load(samples, at)) + L"\n");
    freeLength = Distance(samples, at);
    return true;
}

} // namespace

bool FindSpringFreeLength(const CoefficientSampleList& samples, std::int32_t first, std::int32_t last,
                          double& freeLength) {
    const std::int32_t direction = Direction();
    // An empty run arrives as 0 to -1, and this length check returns before the log lines below
    // index the samples.
    if (direction == 0 || last - first + 1 < 20)
        return false;
    LogDebugText(L"spring test free length function\n");
    LogDebugText(L"first relevant index: " + std::to_wstring(first) + L", last relevant index: " +
                 std::to_wstring(last) + L"\n");
    LogDebugText(L"data of first index.  distance: " + G12(Distance(samples, first)) + L" load: " +
                 G12(Load(samples, first)) + L"\n");
    LogDebugText(L"data of last index.  distance: " + G12(Distance(samples, last)) + L" load: " +
                 G12(Load(samples, last)) + L"\n");
    // Direction -1 is the compression case. Distances of 10 at the first sample and 50 at the last
    // are rising, so a compression test is searched from the last sample and a tension test from
    // the first. Equal distances count as not rising.
    const bool rising = Distance(samples, last) > Distance(samples, first);
    // A tension test starts where the distance is smaller, a compression test where it is larger: the
    // range is then searched from its last sample back, as a reversed copy of it would be from its first.
    if (rising == (direction == -1)) {
        // Either search leaves the seven samples at its far end unexamined: for 0 to 99 the
        // backward one runs from 99 down to 7, the forward one from 0 to 92.
        const std::int32_t at = FirstLoadAtThreshold(samples, static_cast<std::size_t>(last - first + 1), first + 7,
                                                     last + 1, true);
        // The logged index counts from the end where the search began: sample 90 of 0 to 99 is
        // logged as 9, while its distance is still read at 90.
        return at >= 0 && FoundFreeLength(samples, at, last - at, freeLength);
    }
    return ScanForLoadThreshold(samples, first, last, freeLength);
}

bool ScanForLoadThreshold(const CoefficientSampleList& samples, std::int32_t from, std::int32_t to,
                          double& freeLength) {
    const std::int32_t at = FirstLoadAtThreshold(samples, samples.size(), from, to - 6, false);
    return at >= 0 && FoundFreeLength(samples, at, at, freeLength);
}

void KvFreeLengthDiscoveredCoefficient::computeResult(const ZendalDataGuid& runId,
                                                      const CoefficientSampleList& samples) {
    setRunId(runId);
    const std::int32_t n = static_cast<std::int32_t>(samples.size());
    setScopeIndexes(0.0, n - 1.0, getResultIndex());
    double freeLength = 0.0;
    if (FindSpringFreeLength(samples, 0, n - 1, freeLength))
        valueHolder()->setDouble(freeLength);
}

// Divides the end scope's load by its deflection from the free length: a load of 200 at distance
// 40 with a free length of 50 gives 200 / 10 = 20. The start scope's readings do not enter the
// value, but a start scope that cannot be read still ends the calculation.
void KvSpringConstantDiscoveredCoefficient::computeResult(const ZendalDataGuid& runId,
                                                          const CoefficientSampleList& samples) {
    if (Direction() == 0)
        return;
    double startIndex = 0.0, endIndex = 0.0, load1 = 0.0, distance1 = 0.0, load2 = 0.0, distance2 = 0.0;
    if (!ReadScopePoint(*this, getScope(0), samples, 0, runId, startIndex, load1, distance1))
        return;
    // Recorded before the end scope is read, so a failure there still leaves the new start index
    // in place.
    setScopeIndexes(startIndex, getScopeEndIndex(), getResultIndex());
    if (!ReadScopePoint(*this, getScope(1), samples, 1, runId, endIndex, load2, distance2))
        return;
    const std::int32_t n = static_cast<std::int32_t>(samples.size());
    setScopeIndexes(0.0, n - 1.0, getResultIndex());
    double freeLength = 0.0;
    if (!FindSpringFreeLength(samples, 0, n - 1, freeLength) || std::fabs(freeLength - distance2) <= 5e-8)
        return;
    valueHolder()->setDouble(std::fabs(load2) / std::fabs(freeLength - distance2));
}

// Divides the load change between the two scopes by the distance change, without the free length:
// loads 10 and 30 at distances 5 and 9 give 20 / 4 = 5. The sign is dropped, so the order of the
// points does not matter.
void KvSpringRateDiscoveredCoefficient::computeResult(const ZendalDataGuid& runId,
                                                      const CoefficientSampleList& samples) {
    if (Direction() == 0)
        return;
    double startIndex = 0.0, endIndex = 0.0, load1 = 0.0, distance1 = 0.0, load2 = 0.0, distance2 = 0.0;
    if (!ReadScopePoint(*this, getStartScope(), samples, 0, runId, startIndex, load1, distance1))
        return;
    setScopeIndexes(startIndex, getScopeEndIndex(), getResultIndex());
    if (!ReadScopePoint(*this, getEndScope(), samples, 1, runId, endIndex, load2, distance2))
        return;
    setScopeIndexes(startIndex, endIndex, getResultIndex());
    if (std::fabs(distance2 - distance1) < 5e-8)
        return;
    valueHolder()->setDouble(std::fabs((load1 - load2) / (distance2 - distance1)));
}

// Extends the load line back to the free length, where the load that remains is the initial
// tension. With a free length of 50 and the scope at 60, the second point lies at 70; loads of 25
// and 45 then give 2 * 25 - 45 = 5. The result is only as good as the load is linear up to the
// second point.
void KvInitialTensionDiscoveredCoefficient::computeResult(const ZendalDataGuid& runId,
                                                          const CoefficientSampleList& samples) {
    const KvScopePtr scope = getScope(1);
    if (Direction() == 0)
        return;
    // Tested after the direction, so without a test a coefficient that has no scope returns
    // quietly instead of throwing.
    if (!scope || !scope->fromOffset())
        ThrowNullCountedPointer("operator->() NULL PTR", __LINE__, "KvScope");
    const double at = scope->fromOffset()->toDouble();
    const std::int32_t n = static_cast<std::int32_t>(samples.size());
    setScopeIndexes(0.0, n - 1.0, getResultIndex());
    double freeLength = 0.0;
    if (!FindSpringFreeLength(samples, 0, n - 1, freeLength))
        return;
    // The load at twice the deflection, read through a scope of the same step.
    const double twiceAt = (at - freeLength) * 2.0 + freeLength;
    double index = 0.0, load1 = 0.0, load2 = 0.0;
    if (!LoadAtScope(*this, scope, samples, runId, index, load1))
        return;
    setScopeIndexes(getScopeStartIndex(), index, getResultIndex());
    // A new scope, so that the one from getScope(1) keeps its own offset. The position goes in as
    // text, rounded to the six decimals of %f.
    const KvScopePtr twice = MakeCounted<KvScope>();
    twice->clearBound(0);
    twice->setStepNo(scope->stepNumber());
    twice->setBoundText(0, L"KbAt");
    wchar_t text[64];
    std::swprintf(text, 64, L"%f", twiceAt);
    twice->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", text, 1, ZendalDataNumber4(6), 2, 0));
    if (!LoadAtScope(*this, twice, samples, runId, index, load2))
        return;
    setScopeIndexes(getScopeStartIndex(), index, getResultIndex());
    // The load line through both points, back at no deflection.
    valueHolder()->setDouble(load1 * 2.0 - load2);
}

// Finds `next`, the first sample above `stepBound`, and fits a stretch that ends `width` samples
// before it. For `next` 1000 the width is 200 and samples 600 to 799 are fitted; for 6000 the
// width is capped at 1000 and they are 4000 to 4999. An early return leaves the means unwritten,
// so callers must test the slope before using them.
void FitSolidLengthApproachLine(const CoefficientSampleList& samples, std::int32_t stepBound, double& meanDistance,
                                double& meanLoad, double& slope, double& worstDeviation) {
    slope = 0.0;
    worstDeviation = 0.0;
    const std::int32_t n = static_cast<std::int32_t>(samples.size());
    std::int32_t next = 0;
    if (SampleRunIndex* const index = SampleRunIndex::of(samples)) {
        const std::int32_t above = index->firstAboveStep(stepBound);
        // Both branches stop at the last sample, which therefore means that no later step was
        // found. The max keeps an empty list at 0 instead of -1.
        next = above >= 0 && above < n - 1 ? above : std::max(n - 1, 0);
    } else {
        while (next < n - 1 && samples[static_cast<std::size_t>(next)]->m_sn <= stepBound)
            ++next;
    }
    if (n > 1 && next == n - 1)
        return;
    const std::int32_t width = std::min(next / 5, 1000);
    // More than 100 samples must lie ahead of the fitted stretch, so the smallest `next` that
    // passes is 167, with a width of 33. Runs of one sample or none, which pass the check above,
    // end here too.
    if (next - 2 * width <= 100)
        return;
    const auto first = samples.begin() + (next - 2 * width);
    double fitted = 0.0;
    if (!FitDistanceLoad(first, width, fitted, meanDistance, meanLoad))
        return;
    slope = fitted;
    for (auto sample = first; sample != first + width; ++sample)
        worstDeviation = std::max(worstDeviation, std::fabs((*sample)->m_l - (((*sample)->m_d - meanDistance) * slope +
                                                                                meanLoad)));
}

// The cap fits only the first 2000 positions of a longer range. The means may be used only when
// the slope is not 0.
void FitSolidLengthSteepLine(const CoefficientSampleList& window, std::int32_t from, std::int32_t to,
                             double& meanDistance, double& meanLoad, double& slope) {
    slope = 0.0;
    const std::int32_t count = std::min(to - from, 2000);
    double fitted = 0.0;
    if (count >= 10 && FitDistanceLoad(window.begin() + from, count, fitted, meanDistance, meanLoad))
        slope = fitted;
}

// Takes the solid length as the distance where the approach line meets the steep line. The lowest
// load picks the step, samples ahead of that step give the approach line, and the first sample to
// leave this line marks where the steep part may begin. The approach fit must come first, because
// its worst deviation sets the limit for that departure.
void KvSolidLengthDiscoveredCoefficient::computeResult(const ZendalDataGuid& runId,
                                                       const CoefficientSampleList& samples) {
    // Like the free length: without a test there is no value.
    if (!CoefficientTestContext::current().hasCurrentTest())
        return;
    const double capacity = CurrentLoadCellCapacity();
    setRunId(runId);
    const std::int32_t n = static_cast<std::int32_t>(samples.size());
    setScopeIndexes(0.0, n - 1.0, getResultIndex());
    SampleRunIndex* const index = SampleRunIndex::of(samples);
    double lowest = 1000.0;
    std::int32_t lowestAt = 0;
    if (index) {
        lowestAt = std::max(index->firstSmallestLoad(n - 1, lowest), 0);
    } else {
        // In this scan, loads that never fall below 1000 leave `lowestAt` at 0, which ends in no
        // value. The last sample is not examined.
        SampleChannelReader loads(samples, SampleChannel::Load);
        for (std::int32_t i = 0; i < n - 1; ++i) {
            const double load = loads.at(static_cast<std::size_t>(i));
            if (load < lowest) {
                lowest = load;
                lowestAt = i;
            }
        }
    }
    // The step is read ten samples before the lowest load; nearer the start there is none.
    if (lowestAt < 10)
        return;
    const std::int32_t step = samples[static_cast<std::size_t>(lowestAt - 10)]->m_sn;
    double approachDistance = 0.0, approachLoad = 0.0, approachSlope = 0.0, worst = 0.0;
    FitSolidLengthApproachLine(samples, step - 1, approachDistance, approachLoad, approachSlope, worst);
    if (approachSlope == 0.0)
        return;
    LogDebugText(L"slope of approach: " + G12(approachSlope) + L"\n");
    LogDebugText(L"worst form: " + G12(worst) + L"\n");

    // The step's samples before the last one.
    std::int32_t first = -1, last = -1;
    if (index) {
        const SampleStepSpan span = index->stepSpan(step);
        first = span.lastBeforeEnd >= 0 ? span.first : -1;
        last = span.lastBeforeEnd;
    } else {
        for (std::int32_t i = 0; i < n - 1; ++i)
            if (samples[static_cast<std::size_t>(i)]->m_sn == step) {
                if (first < 0)
                    first = i;
                last = i;
            }
    }
    // The window is read in place: a copy of its pointers costs more than the scan.
    const std::int32_t base = first - first / 5;
    const std::int32_t count = last - base;
    std::int32_t departure = 0;
    for (std::int32_t j = 0; j < count; ++j) {
        const StreamMessage& sample = *samples[static_cast<std::size_t>(base + j)];
        // A sample has left the approach line when its load is off by more than twice the worst
        // deviation of the fit plus a thousandth of the capacity: 0.3 and 500 allow 0.6 + 0.5 =
        // 1.1. The capacity term keeps a near perfect fit from reacting to tiny differences. If no
        // sample departs, `departure` stays 0 and the whole window is the rest.
        if (std::fabs((sample.m_d - approachDistance) * approachSlope + approachLoad - sample.m_l) >
            2.0 * worst + capacity / 1000.0) {
            departure = j;
            LogDebugText(L"first index finding steep line: " + std::to_wstring(j) + L" of " +
                         std::to_wstring(count) + L"points total\n");
            break;
        }
    }
    const std::int32_t rest = count - departure;
    if (rest < 30)
        return;
    // The first third and the last tenth of the rest are left out of the fit. With `departure` 300
    // and `count` 1199 the rest is 899, which gives 599 to 1109.
    const std::int32_t from = departure + rest / 3;
    const std::int32_t to = departure + (9 * rest) / 10;
    if (to - from < 10 || to - from > 1900) {
        LogDebugText(L"too much or too little data for steep line: " + std::to_wstring(to - from) + L"\n");
        return;
    }
    double steepDistance = 0.0, steepLoad = 0.0, steepSlope = 0.0;
    // `from` and `to` count within the window, so `base` turns them into positions in the full
    // list.
    FitSolidLengthSteepLine(samples, base + from, base + to, steepDistance, steepLoad, steepSlope);
    if (std::fabs(steepSlope) <= 5e-8)
        return;
    LineIntersection meeting;
    // Each line is given by its centroid and a point ten distance units further along its slope.
    // An approach through (30, -10) with slope 1 and a steep line through (20, -100) with slope 21
    // meet at distance 24, load -16.
    if (!meeting.intersect(Vector3D(approachDistance, approachLoad, 0.0),
                           Vector3D(approachDistance + 10.0, approachLoad + 10.0 * approachSlope, 0.0),
                           Vector3D(steepDistance, steepLoad, 0.0),
                           Vector3D(steepDistance + 10.0, steepLoad + 10.0 * steepSlope, 0.0)))
        return;
    valueHolder()->setDouble(meeting.pointX());
}
