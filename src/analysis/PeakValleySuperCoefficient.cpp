/*
 * Finds peaks or valleys of a run's input-axis curve between the scopes and reports a numbered
 * one, the extreme one, their count or their average. computeResult picks the method by algorithm
 * name; both methods get the curve from prepareSearch, turn the sensitivity into a y threshold and
 * count through WalkPeaks. Valleys use the same search on a negated view, while the reported
 * quantities are read from the samples and so keep their sign. names() supplies the texts and the
 * valley flag that tell the two forms apart.
 */
#include "PeakValleySuperCoefficient.h"

#include "AlgorithmNames.h"
#include "GraphKindTables.h"
#include "IniSettings.h"
#include "PeakValleyFinding.h"
#include "SharedMemoryLog.h"

#include <string>

namespace {

// The load, distance and time at a sample, the load as stress for result type 4 and the distance as
// strain for 5; false when a channel cannot be read.
struct PeakValues {
    double load = 0.0;
    double distance = 0.0;
    double time = 0.0;
};

bool ReadPeakValues(const CoefficientSampleList& samples, std::int32_t index, std::int32_t resultType,
                    const RunShapeParameters& shape, PeakValues& values) {
    const double at = static_cast<double>(index);
    // On a failed read the earlier channels may already be stored, so callers drop the whole set.
    if (!RunSampleValueAt(samples, 2, at, values.load) || !RunSampleValueAt(samples, 1, at, values.distance) ||
        !RunSampleValueAt(samples, 3, at, values.time))
        return false;
    if (resultType == 4)
        values.load = LoadToStress(values.load, shape);
    else if (resultType == 5)
        values.distance = DistanceToStrain(values.distance, shape);
    return true;
}

// The quantity of the result type; false for the types that report none.
bool ValueOfResultType(std::int32_t resultType, const PeakValues& values, double& value) {
    switch (resultType) {
    case 1:
    case 4:
    case 34:
        value = values.load;
        return true;
    case 2:
    case 5:
    case 33:
        value = values.distance;
        return true;
    case 3:
        value = values.time;
        return true;
    default:
        return false;
    }
}

// The walk over the scope [low, high]: every peak whose rising flank holds a point after `low` at least the
// threshold below its top goes to `counted`, which answers whether to go on.
template <class Counted>
void WalkPeaks(const CurveView& points, double threshold, std::int32_t low, std::int32_t high, Counted&& counted) {
    std::int32_t position = low;
    std::int32_t peak = low;
    // The search reads past `high` to confirm the fall, so a peak at the scope's end still counts
    // if the curve drops after it. A threshold of 0 finds nothing.
    while (FindNextPeak(points, threshold, position, peak) && peak <= high) {
        // FindNextPeak leaves `position` at the last rising point at least the threshold below the
        // top. With y of 0, 10, 0 and a threshold of 5 that is `low` itself and the peak is passed
        // over; with 0, 1, 10, 0 it is the second point and the peak counts.
        if (position > low && !counted(peak))
            return;
        // The two variables change roles: the valley search starts at `peak` and leaves the valley
        // in `position`, where the next peak search begins.
        if (!FindNextValley(points, threshold, peak, position) || position > high)
            return;
    }
}

// The top band of the peak at `index`: the points from the last one below y - threshold on either side,
// within [low, high); an edge not found keeps its value.
void PeakBand(const CurveView& points, std::int32_t index, double threshold, std::int32_t low, std::int32_t high,
              double& first, double& last) {
    // With y of 0, 4, 9, 10, 9, 3, the peak at index 3, a threshold of 5 and `high` above 5, the
    // level is 5 and the band runs from 2 to 4.
    const double level = points.y(index) - threshold;
    for (std::int32_t j = index; j >= low; --j) {
        if (points.y(j) < level) {
            first = j + 1;
            break;
        }
    }
    for (std::int32_t j = index; j < high; ++j) {
        if (points.y(j) < level) {
            last = j - 1;
            break;
        }
    }
}

} // namespace

bool PeakOrValleySuperCoefficient::showsInBodyPasses(std::int32_t graphKind) const {
    // The range test comes first, so that from here only kinds 0 to 5 reach the axis lookup.
    return graphKind >= 0 && graphKind <= 5 && showsOnGraphKind(graphKind);
}

bool PeakOrValleySuperCoefficient::showsInBoxPasses(std::int32_t graphKind) const {
    return isValueSet() && showsInBodyPasses(graphKind);
}

bool PeakOrValleySuperCoefficient::showsOnGraphKind(std::int32_t graphKind) const {
    return getInputAxisType() == GraphVerticalDataKind(graphKind);
}

std::vector<std::wstring> PeakOrValleySuperCoefficient::algorithmNames() const {
    return {names().extremeAlgorithm, AlgorithmName::kNumbered, AlgorithmName::kCount,
            AlgorithmName::kAverage};
}

bool PeakOrValleySuperCoefficient::isAggregateResult() const {
    const std::wstring algorithm = getCurrentAlgorithmId();
    return algorithm == AlgorithmName::kCount || algorithm == AlgorithmName::kAverage;
}

void PeakOrValleySuperCoefficient::applyDefaultLabel() {
    const std::wstring algorithm = getCurrentAlgorithmId();
    if (algorithm == AlgorithmName::kNumbered || algorithm == names().extremeAlgorithm)
        setDefaultLabel(composeDefaultLabel(names().labelPhrase, true));
    else if (algorithm == AlgorithmName::kCount)
        setDefaultLabel(composeDefaultLabel(L"SuperCount", false));
    else if (algorithm == AlgorithmName::kAverage)
        setDefaultLabel(composeDefaultLabel(L"SuperAvg", false));
    else
        setDefaultLabel(composeDefaultLabel(nullptr, false));
}

void PeakOrValleySuperCoefficient::setup(std::int32_t inputAxisType, std::int32_t resultType,
                                         const std::wstring& algorithm) {
    const PeakValleyNames& own = names();
    setGroupTypeId(own.toolKind);
    setAlgorithmName(algorithm);
    setResultType(resultType);
    setCoefficientId(ZendalDataGuid(own.coefficientId));
    setFullNameId(ZendalDataGuid(own.fullNameId));
    addFixedOffsetScopes(2, 2);

    const wchar_t* key = own.coefficientId;
    // An unknown name still gets a value field under the form's own id, but no limits and no
    // default label.
    bool known = true;
    if (algorithm == AlgorithmName::kCount) {
        // A count replaces the requested result type, which is why the units below are taken from
        // this->resultType() and not from the parameter.
        setResultType(8);
        key = own.countId;
    } else if (algorithm == AlgorithmName::kAverage) {
        key = own.averageId;
    } else if (algorithm != AlgorithmName::kNumbered && algorithm != own.extremeAlgorithm) {
        known = false;
    }
    setCoefficientId(ZendalDataGuid(key));
    setValueHolder(makeResultField(key));
    clearTolerances();
    if (known) {
        addTolerance(makeResultField(L"LowLimit"));
        addTolerance(makeResultField(L"HighLimit"));
        applyDefaultLabel();
    }
    setUnitsForKind(this->resultType());
    setInputAxisType(inputAxisType);
}

void PeakOrValleySuperCoefficient::computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    const std::wstring algorithm = getCurrentAlgorithmId();
    if (algorithm == AlgorithmName::kNumbered) {
        computeNumbered(runId, samples);
    } else if (algorithm == names().extremeAlgorithm) {
        // The flags are extreme and count; with both false the average is computed.
        computeAggregate(runId, samples, true, false);
    } else if (algorithm == AlgorithmName::kCount) {
        computeAggregate(runId, samples, false, true);
    } else if (algorithm == AlgorithmName::kAverage) {
        computeAggregate(runId, samples, false, false);
    } else {
        setValueHolder(makeResultField(names().coefficientId));
        KvCoefficient::clearScopes();
        clearTolerances();
    }
}

void PeakOrValleySuperCoefficient::collectSpans(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                                bool upToSelected) {
    // The pairs are only scratch here; computeAggregate reads the two working lists after this
    // call.
    std::vector<std::pair<double, double>> spans;
    if (names().valleys)
        collectValleySpans(runId, samples, spans, upToSelected);
    else
        collectPeakSpans(runId, samples, spans, upToSelected);
}

void PeakOrValleySuperCoefficient::traceNumberedValley(std::int32_t stage, const CoefficientSampleList& samples,
                                                       std::int32_t points, double range,
                                                       double threshold) const {
    if (!names().valleys)
        return;
    SharedMemoryLog& log = SharedMemoryLog::instance();
    // Stage 0 comes before the scope lookup, 1 once the scope is known and 2 once the threshold
    // is, so the last entry in the log shows how far the search got.
    if (stage == 0) {
        log.printf("input axis type: %d  { Any, LoadType, DistanceType, TimeType, StressType, StrainType,... \n",
                   getInputAxisType());
        return;
    }
    if (stage == 1) {
        log.printf("number of samples total: %d\n", static_cast<int>(samples.size()));
        return;
    }
    log.printf("number of samples we are using to find this valley: %d\n", points);
    log.printf("sensitivity initial setting: %.12g\n", getSensitivity() / 100.0);
    log.printf("valley number to find: %d\n", getIndexConstraint());
    log.printf("the range of the Y values: %.12g\n", range);
    log.printf("a so called signifcant value is thus: %.12g\n", threshold);
    const std::int32_t axis = getInputAxisType();
    // Axes 2 and 5 are distance and strain by the list printed at stage 0; they get no noise
    // lines.
    if (axis != 2 && axis != 5) {
        // Only written down: the search itself goes by the threshold alone.
        const int factor = ReadIniInt(IniFileName, L"PeaksValleys", L"noiseFactor", L"10");
        const double noise = RunCurveSources::current().noiseThreshold();
        log.printf("noise multiplier from ini file: %d\n", factor);
        log.printf("noise filter from settings: %.12g\n", noise);
        log.printf("thus the estimated noise threshold: %.12g\n", factor * noise);
    }
}

const CurveSeries* PeakOrValleySuperCoefficient::prepareSearch(const ZendalDataGuid& runId,
                                                               const CoefficientSampleList& samples,
                                                               RunShapeParameters& shape, std::int32_t& start,
                                                               std::int32_t& end, bool trace) {
    if (!startScopedSearch(runId, samples, shape, start, end))
        return nullptr;
    if (trace)
        traceNumberedValley(1, samples, 0, 0.0, 0.0);
    const CurveSeries* series = inputAxisSeries(samples, shape);
    // A peak needs a rise, a top and a fall, so fewer than three points cannot hold one.
    return series && series->size() >= 3 ? series : nullptr;
}

void PeakOrValleySuperCoefficient::computeNumbered(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    traceNumberedValley(0, samples, 0, 0.0, 0.0);
    RunShapeParameters shape;
    std::int32_t start = 0;
    std::int32_t end = 0;
    const CurveSeries* series = prepareSearch(runId, samples, shape, start, end, true);
    if (!series)
        return;
    const std::int32_t count = static_cast<std::int32_t>(series->size());

    // The sign gives the direction: 2 is the second from the start of the scope, -1 the first from
    // its end. 0 matches nothing, as the first peak is compared as number 1.
    std::int32_t wanted = getIndexConstraint();
    const bool reversed = wanted < 0;
    CurveView points(*series);
    if (reversed) {
        points = points.reversed();
        wanted = -wanted;
    }
    if (names().valleys)
        points = points.negated();
    const double range = YRange(points);
    // The range is that of the whole curve, so moving a scope does not change how large a bump
    // must be; a range of 200 at 10 percent gives 20.
    const double threshold = getSensitivity() / 100.0 * range;
    traceNumberedValley(2, samples, count, range, threshold);

    // Counted from the end, the scope is searched mirrored so that it stays the same stretch of the run.
    const std::int32_t low = reversed ? count - 1 - end : start;
    const std::int32_t high = reversed ? count - 1 - start : end;
    std::int32_t found = -1;
    std::int32_t counter = 0;
    WalkPeaks(points, threshold, low, high, [&](std::int32_t peak) {
        if (++counter != wanted)
            return true;
        found = peak;
        return false;
    });
    if (found < 0)
        return;

    // Its own inverse: with 100 points 20 becomes 79 and 79 becomes 20, so it serves both ways.
    const auto toRun = [reversed, count](double index) { return reversed ? count - 1 - index : index; };
    PeakValues values;
    double value = 0.0;
    if (!ReadPeakValues(samples, static_cast<std::int32_t>(toRun(found)), resultType(), shape, values) ||
        !ValueOfResultType(resultType(), values, value))
        return;
    valueHolder()->setDouble(value);
    // The band in the searched order; an edge not found keeps its value in the run's order.
    double first = reversed ? toRun(getEndResultIndex()) : getStartResultIndex();
    double last = reversed ? toRun(getStartResultIndex()) : getEndResultIndex();
    PeakBand(points, found, threshold, low, high, first, last);
    setResultIndex(toRun(found));
    // A searched band of 10 to 14 on 100 points is 85 to 89 in the run, hence last before first.
    if (reversed)
        setResultIndexes(toRun(last), toRun(first));
    else
        setResultIndexes(first, last);
    collectSpans(runId, samples, true);
}

void PeakOrValleySuperCoefficient::computeAggregate(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                                    bool extreme, bool count) {
    RunShapeParameters shape;
    std::int32_t start = 0;
    std::int32_t end = 0;
    const CurveSeries* series = prepareSearch(runId, samples, shape, start, end, false);
    if (!series)
        return;
    CurveView points(*series);
    if (names().valleys)
        points = points.negated();
    const double threshold = getSensitivity() / 100.0 * YRange(points);

    // On the searched curve the extreme is the lowest peak (highest valley) and the count keeps the
    // highest peak (lowest valley).
    std::int32_t counted = 0;
    std::int32_t chosen = -1;
    // Valleys at 3 and 5 are peaks at -3 and -5 here: the extreme takes -5, the highest valley,
    // and the count keeps -3.
    double chosenY = extreme ? 1e10 : -1e9;
    PeakValues sums;
    bool readFailed = false;
    WalkPeaks(points, threshold, start, end, [&](std::int32_t peak) {
        ++counted;
        const double y = points.y(peak);
        // On a tie the earlier peak stays chosen.
        if (extreme ? y < chosenY : y > chosenY) {
            chosenY = y;
            chosen = peak;
        }
        if (!extreme && !count) {
            PeakValues values;
            // One unreadable peak stops the walk and discards the whole average, since `counted`
            // already includes it and the sums do not.
            if (!ReadPeakValues(samples, peak, resultType(), shape, values)) {
                readFailed = true;
                return false;
            }
            sums.load += values.load;
            sums.distance += values.distance;
            sums.time += values.time;
        }
        return true;
    });

    // Handled before the test for no peaks, since 0 is a proper count; the result index then falls
    // back to the scope start.
    if (count) {
        collectSpans(runId, samples, false);
        setResultIndex(chosen >= 0 ? chosen : start);
        valueHolder()->fromWideString(std::to_wstring(counted));
        return;
    }
    if (counted == 0 || readFailed)
        return;
    double value = 0.0;
    if (extreme) {
        PeakValues values;
        if (!ReadPeakValues(samples, chosen, resultType(), shape, values) ||
            !ValueOfResultType(resultType(), values, value))
            return;
        setResultIndex(chosen);
        valueHolder()->setDouble(value);
        // Seeded with the stored edges, which remain where PeakBand finds none.
        double first = getStartResultIndex();
        double last = getEndResultIndex();
        PeakBand(points, chosen, threshold, start, end, first, last);
        setResultIndexes(first, last);
        collectSpans(runId, samples, false);
        return;
    }
    // The quantity is picked from the sums and divided at the end: loads of 10, 20 and 30 give 60
    // / 3 = 20. `counted` cannot be 0 here.
    if (!ValueOfResultType(resultType(), sums, value))
        return;
    collectSpans(runId, samples, false);
    // An average belongs to no single point, so no peak's index is stored.
    setResultIndex(0.0);
    // Read after collectSpans above: the band of an average runs from the start of the first span
    // to the end of the last counted one, which is ends[2] for three peaks.
    const std::vector<double>& starts = firstWorkingList();
    const std::vector<double>& ends = secondWorkingList();
    double first = getStartResultIndex();
    double last = getEndResultIndex();
    if (!starts.empty())
        first = starts.front();
    // A walk that found fewer spans than peaks leaves the end where it was.
    if (ends.size() >= static_cast<std::size_t>(counted))
        last = ends[static_cast<std::size_t>(counted) - 1];
    setResultIndexes(first, last);
    valueHolder()->setDouble(value / counted);
}
