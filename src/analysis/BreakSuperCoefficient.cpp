/*
 * Locates a specimen's break on a run and stores its index and one quantity there. The algorithm
 * name steers everything: it picks the identity, the default label and which of two searches runs.
 * The drop search works on the raw sample loads and may land between samples, while the rate
 * search slides a fitted window over the curve series and lands on a whole index. Both first find
 * the peak inside the scope and look onward from it, and both store the scope indexes before
 * knowing whether a break exists.
 */
#include "BreakSuperCoefficient.h"

#include "BreakRateSearch.h"
#include "StreamMessage.h"

#include <cmath>

namespace {

const std::wstring kDrop = L"BreakDropAlgorithm";
const std::wstring kRate = L"BreakRateAlgorithm";

constexpr CurveAnalysisIdentity kDropIdentity{L"SuperCoefBreakDrop", L"SuperCoefBreakDropFullName",
                                              L"SuperCoefBreakDrop", true, true};
constexpr CurveAnalysisIdentity kRateIdentity{L"SuperCoefBreakRate", L"SuperCoefBreakRateFullName",
                                              L"SuperCoefBreakRate", true, true};
constexpr CurveAnalysisIdentity kUnknownBreakIdentity{L"SuperCoefBreakDrop", L"SuperCoefBreakDropFullName",
                                                      L"SuperCoefBreakDrop", false, false};

// The window the rate slides when none is set, and the longest it takes.
constexpr std::int32_t kDefaultLeg = 9;
constexpr std::int32_t kLongestLeg = 100;

} // namespace

// Returns a fractional sample index, or -1 with false when nothing matches. The caller must pass a
// `first` that is a valid index unless the list is empty. Loads 100, 80, 40 with value 50 from 0:
// the pair 80, 40 holds it, giving 30/40 + 1 + 1e-6 = 1.750001.
bool FindLoadCrossingFrom(const CoefficientSampleList& samples, std::int32_t first, double value, double& index) {
    index = -1.0;
    if (samples.empty())
        return false;
    const std::size_t last = samples.size() - 1;
    const auto load = [&samples](std::size_t i) { return static_cast<double>(samples[i]->m_l); };
    // This test comes before the scan, so it wins over an earlier crossing: loads 100, 40, 50 with
    // value 50 give 2, not 0.83. The scan alone could not report the last sample, since a pair
    // excludes its far end.
    if (value == load(last)) {
        index = static_cast<double>(last);
        return true;
    }
    // The pairs before `first` would all be the sample at `first` twice, which no value lies between.
    double here = load(static_cast<std::size_t>(first));
    for (std::size_t i = static_cast<std::size_t>(first); i < last; ++i) {
        const double next = load(i + 1);
        // A pair includes its near end and excludes its far one, so a sample exactly at the value
        // is matched once, as the start of its pair. Two equal loads never match, which keeps the
        // division below from having a zero divisor.
        if ((here <= value && value < next) || (next < value && value <= here)) {
            index = std::fabs(here - next) <= 5e-8 ? static_cast<double>(i)
                                                  : (value - here) / (next - here) + static_cast<double>(i) + 1e-6;
            return true;
        }
        here = next;
    }
    return false;
}

BreakSuperCoefficient::BreakSuperCoefficient() { applyToolId(0, 0, kDrop); }

BreakSuperCoefficient::BreakSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType,
                                             const std::wstring& algorithm)
    : KvSuperCoefficient(resultType) {
    applyToolId(inputAxisType, this->resultType(), algorithm);
}

bool BreakSuperCoefficient::offersLoadDistanceOrStressStrainAxes() const { return getCurrentAlgorithmId() == kDrop; }

bool BreakSuperCoefficient::offersLoadPerDistanceAxis() const { return getCurrentAlgorithmId() == kRate; }

bool BreakSuperCoefficient::showsInBoxPasses(std::int32_t graphKind) const {
    return isValueSet() && IsCurveGraphKind(graphKind);
}

std::vector<std::wstring> BreakSuperCoefficient::algorithmNames() const { return {kDrop, kRate}; }

void BreakSuperCoefficient::applyDefaultLabel() {
    const std::wstring algorithm = getCurrentAlgorithmId();
    if (algorithm == kDrop)
        setDefaultLabel(composeDefaultLabel(L"SuperBreakDrop", true));
    else if (algorithm == kRate)
        setDefaultLabel(composeDefaultLabel(L"SuperBreakRate", true));
    else
        setDefaultLabel(composeDefaultLabel(nullptr, false));
}

void BreakSuperCoefficient::setup(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& algorithm) {
    // An unrecognised name falls back to the drop texts with both flags off, but is itself passed
    // on unchanged.
    const CurveAnalysisIdentity& identity = algorithm == kRate   ? kRateIdentity
                                            : algorithm == kDrop ? kDropIdentity
                                                                 : kUnknownBreakIdentity;
    applyIdentity(L"TbBreakTool", algorithm, resultType, L"SuperCoefBreakDrop", L"SuperCoefBreakDropFullName",
                  identity, inputAxisType);
}

void BreakSuperCoefficient::computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    const std::wstring algorithm = getCurrentAlgorithmId();
    if (algorithm == kDrop)
        computeBreakDrop(runId, samples);
    else if (algorithm == kRate)
        computeBreakRate(runId, samples);
}

// Clears the old result first, so every early return leaves no value behind. The peak and the
// percent drop give a threshold load, and the crossing search from the peak gives the index where
// distance and time are read.
void BreakSuperCoefficient::computeBreakDrop(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    clearResult();
    setRunId(runId);
    const RunShapeParameters shape = shapeOfRun(runId);
    std::int32_t start = 0;
    std::int32_t end = 0;
    if (!getScopeIndexRange(samples, start, end, shape, runId) || samples.empty() ||
        static_cast<std::size_t>(end) >= samples.size())
        return;

    // The sign turns loads of the -1 direction positive for the peak search and is put back on the
    // threshold. With a 40 percent drop, a peak of -200 becomes 200, then 120, then a threshold of
    // -120.
    const double sign = testLoadDirection() == -1 ? -1.0 : 1.0;
    // The scope end itself is not looked at; the first of equal maxima wins.
    const std::int32_t peak = RunFirstLargestLoad(samples, start, end, sign);
    const double largest = sign * static_cast<double>(samples[static_cast<std::size_t>(peak)]->m_l);
    setResultIndexes(start, end);
    const double threshold = sign * (largest - getPercentDrop() / 100.0 * largest);

    double index = -1.0;
    const bool crossed = FindLoadCrossingFrom(samples, peak, threshold, index);
    setResultIndex(index);
    // The crossing search runs to the last sample, not the scope end, so a crossing beyond the
    // scope is stored as the index but yields no value.
    if (!crossed || index > end)
        return;

    double distance = 0.0;
    double time = 0.0;
    double value = 0.0;
    if (!RunSampleValueAt(samples, 1, index, distance) || !RunSampleValueAt(samples, 3, index, time) ||
        !QuantityOfResultType(resultType(), threshold, distance, time, shape, value))
        return;
    valueHolder()->setDouble(value);
}

void BreakSuperCoefficient::computeBreakRate(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    RunShapeParameters shape;
    std::int32_t start = 0;
    std::int32_t end = 0;
    const CurveSeries* series = startCurveSearch(runId, samples, shape, start, end);
    if (!series || series->empty() || static_cast<std::size_t>(end) >= series->size())
        return;
    const CurveSeries& points = *series;

    // An unset leg of 0 uses the default for this calculation without storing it, whereas an
    // overlong one is stored back shortened: 250 becomes 100.
    std::int32_t length = getLegLengthSamples();
    if (length == 0)
        length = kDefaultLeg;
    if (length > kLongestLeg) {
        length = kLongestLeg;
        setLegLengthSamples(kLongestLeg);
    }
    // A negative window holds no points.
    if (length < 0 || end - start < length)
        return;

    // The strict comparison keeps the first of equal maxima, and the scope end is left out.
    std::int32_t peak = start;
    for (std::int32_t i = start + 1; i < end; ++i)
        if (points[static_cast<std::size_t>(i)].y > points[static_cast<std::size_t>(peak)].y)
            peak = i;
    setResultIndexes(start, end);

    const double firstSeconds = samples.front()->m_ts / 1000.0;
    // Window starts lie before `stop`: with end 100 and length 9, stop is 91 and the last window
    // covers points 90 to 98.
    const std::int32_t stop = end - length;
    const std::int32_t found = FindBreakRateWindow(points, peak, stop, length, getDropRate());
    // The last window examined: the break's, or the last before the scope end.
    const std::int32_t examined = found >= 0 ? found : stop - 1;
    // If the peak is at or past `stop`, no window was examined and the position stays as it was.
    // Otherwise it is updated even when no break was found.
    if (examined >= peak) {
        CoefficientPoint position = getResultPosition();
        BreakRateWindowMeans(points, examined, length, position.x, position.y);
        setResultPosition(position);
    }
    if (found < 0)
        return;

    // Integer halving picks the middle point, or the later of the two middle ones for an even
    // length: start 40 gives 44 for length 9 and 45 for length 10.
    const std::int32_t centre = found + length / 2;
    setResultIndex(centre);
    const SeriesPoint& point = points[static_cast<std::size_t>(centre)];
    switch (resultType()) {
    case 1:
    case 4:
    case 34:
        valueHolder()->setDouble(point.y);
        break;
    case 2:
    case 5:
    case 33:
        valueHolder()->setDouble(point.x);
        break;
    case 3:
        // Time counts from the first sample of the list, not from the scope start: stamps of 500
        // and 12500 give 12.
        valueHolder()->setDouble(samples[static_cast<std::size_t>(centre)]->m_ts / 1000.0 - firstSeconds);
        break;
    default:
        break;
    }
}
