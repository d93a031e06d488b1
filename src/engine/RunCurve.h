#pragma once

#include "KvCoefficient.h"
#include "RunShapeParameters.h"
#include "SampleQueue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

class KvRun;

// The numbers of a run's sample list along its curve: channel values at fractional sample indexes,
// crossings of a value, the (x, y) series each graph kind plots, extremes over an index range, and the
// stress and strain conversions over the run's shape. Channels of the sample helpers: 1 corrected
// distance fd, 2 load l, 3 seconds since the first sample, 7 e2 (plotted as mass); every other code
// fails. Plotted series of a push test are mirrored (load direction -1) for all but mass. GUI thread.

struct SeriesPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const SeriesPoint&) const = default;
};
using CurveSeries = std::vector<SeriesPoint>;

// Left, lower corner and size.
struct CurveRectangle {
    double left = 0.0;
    double bottom = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// What the curve helpers ask of the current test's sample step and the tests settings. The default
// answers from the first "KvSampleStep" of gKvTestPtr: the run's own shape values first, then the step's
// own coefficients ("CoefShapeGaugeLength", else "CoefShapeLength"; "CoefCrossSectionalArea"); the noise
// threshold is the default 0.005. The steps and settings install theirs (ZendalInstanceSeam for tests).
class RunCurveSources {
public:
    RunCurveSources() = default;
    RunCurveSources(const RunCurveSources&) = delete;
    RunCurveSources& operator=(const RunCurveSources&) = delete;
    virtual ~RunCurveSources();

    virtual bool hasSampleStep() const;
    // False, the output untouched, while the length (area) is not defined.
    virtual bool gaugeLength(const RunShapeParameters& shape, double& length) const;
    virtual bool crossSectionalArea(const RunShapeParameters& shape, double& area) const;
    // The load band within which a crossing of the load counts once.
    virtual double noiseThreshold() const { return 0.005; }

    static const RunCurveSources& current();
    static void install(const RunCurveSources* sources,
                        std::source_location where = std::source_location::current());
};

// ---- Shape and conversions ----
// "CoefShapeGaugeLength" and "CoefCrossSectionalArea" of the run, each when set; empty without a run.
RunShapeParameters CollectRunShapeParameters(const ZendalDataGuid& runId, const KvRun* run);
// x/G, x*G, x/A, x*A; 1e12 stays 1e12, and without a sample step, a gauge length, or an area above 5e-8
// the answer is 1e12. Without a current test they throw BaseException "operator->() NULL PTR".
double DistanceToStrain(double value, const RunShapeParameters& shape);
double StrainToDistance(double value, const RunShapeParameters& shape);
double LoadToStress(double value, const RunShapeParameters& shape);
double StressToLoad(double value, const RunShapeParameters& shape);
double ConvertShape(ShapeConversion which, double value, const RunShapeParameters& shape);

// ---- Series ----
// Each empties the series, then adds one point per sample; false for an empty run, and false when the
// stress or strain it needs is not defined. The stress and strain pass the 32-bit sample fields.
bool BuildDistanceTimeSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                             const RunShapeParameters& shape);
bool BuildLoadTimeSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                         const RunShapeParameters& shape);
bool BuildLoadDistanceSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                             const RunShapeParameters& shape);
bool BuildStressStrainSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                             const RunShapeParameters& shape);
bool BuildStressTimeSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                           const RunShapeParameters& shape);
bool BuildStrainTimeSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                           const RunShapeParameters& shape);
bool BuildMassTimeSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                         const RunShapeParameters& shape);
bool BuildMassDistanceSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                             const RunShapeParameters& shape);
// The series of a graph kind 0-7; false for other kinds.
bool BuildSeriesByIndex(std::int32_t graphKind, const CoefficientSampleList& samples, CurveSeries& series,
                        std::int32_t direction, const RunShapeParameters& shape);
// A graph kind's series with its direction and divisors settled, so that its points can be read later,
// without a current test, each as BuildSeriesByIndex gives it.
struct SettledSeries {
    std::int32_t graphKind = -1;
    std::int32_t direction = 1;
    double length = 0.0;
    double area = 0.0;
};
// False where BuildSeriesByIndex fails for want of divisors, and for kinds other than 0-7. Kinds 3 to 5
// need a current test.
bool SettleSeries(std::int32_t graphKind, std::int32_t direction, const RunShapeParameters& shape,
                  SettledSeries& settled);
// The points of samples `first` up to `end` (excluded, at most the list's size) into `out`; the times
// count from the list's first sample.
void SettledSeriesPoints(const SettledSeries& settled, const CoefficientSampleList& samples, std::size_t first,
                         std::size_t end, SeriesPoint* out);
// The same points handed over in blocks of consecutive points, each with the index of its first.
using SeriesBlockTaker = std::function<void(std::size_t first, const SeriesPoint* points, std::size_t count)>;
void SettledSeriesBlocks(const SettledSeries& settled, const CoefficientSampleList& samples, std::size_t first,
                         std::size_t end, const SeriesBlockTaker& take);
// The same blocks of the run's own list, read from its packed fields (KvRun::sampleColumns).
void SettledRunSeriesBlocks(const SettledSeries& settled, const KvRun& run, std::size_t first, std::size_t end,
                            const SeriesBlockTaker& take);
// The same points, in their order, with the whole blocks of the run's packed ranges
// (RunSampleColumns::blockRanges) handed over as their extent alone (smallest and largest x and y, as
// the points give them): each coordinate follows one field in one direction. Blocks holding a NaN, and
// kinds divided by no usable length or area, go as points.
using SeriesExtentTaker = std::function<void(const SeriesPoint& low, const SeriesPoint& high)>;
void SettledRunSeriesExtents(const SettledSeries& settled, const KvRun& run, std::size_t first, std::size_t end,
                             const SeriesExtentTaker& extent, const SeriesBlockTaker& take);
// The gauge length and area by which the graph kind's series divides, as its build reads them (0 where
// it divides by none); false where the build fails for want of them. Kinds 3 to 5 need a current test.
bool SeriesDivisors(std::int32_t graphKind, const RunShapeParameters& shape, double& length, double& area);
// The same series as from the run's samples, read from the run's packed copy of the fields it needs
// (KvRun::sampleColumns): a long run's series reads a few dense arrays.
bool BuildRunSeriesByIndex(std::int32_t graphKind, const KvRun& run, CurveSeries& series, std::int32_t direction,
                           const RunShapeParameters& shape);
// The series of a coefficient's input axis kind; false for the kinds no graph plots.
// The graph kind whose series a coefficient's input axis kind reads; -1 for the kinds no graph plots.
std::int32_t AxisGraphKind(std::int32_t axisKind);
bool BuildAxisSeries(std::int32_t axisKind, const CoefficientSampleList& samples, CurveSeries& series,
                     std::int32_t direction, const RunShapeParameters& shape);
bool BuildAxisSeriesUnsigned(std::int32_t axisKind, const CoefficientSampleList& samples, CurveSeries& series,
                             const RunShapeParameters& shape);

// ---- Values along the curve ----
// A point's x (component true) or y at a fractional index, interpolated; an index within 5e-8 above
// the last counts as the last.
bool SeriesValueAt(const CurveSeries& series, bool xComponent, double index, double& value);
// The same on a sample channel; neighbours within 5e-8 of each other give the first's value.
bool RunSampleValueAt(const CoefficientSampleList& samples, std::int32_t channel, double index, double& value);
// The series x and y of the graph kind at the index and the third value the graph shows there (load,
// distance, time, strain or stress by kind); all 1e12 on failure. Needs a current test (throws) with a
// load direction and two samples.
bool RunValuesAtIndex(const ZendalDataGuid& runId, const CoefficientSampleList& samples, std::int32_t graphKind,
                      double index, double& x, double& y, double& third);
// The smallest and largest y of the graph kind's series.
bool RunSeriesRange(const ZendalDataGuid& runId, const CoefficientSampleList& samples, std::int32_t graphKind,
                    double& minimum, double& maximum);
// Where a coefficient's scope lies on the run in the graph kind's coordinates; mass reads as 0.
bool RunCoefficientPoint(const CoefficientSampleList& samples, KvCoefficient& coefficient, std::int32_t scopeNumber,
                         std::int32_t graphKind, double& index, double& x, double& y, double& third,
                         const RunShapeParameters& shape);
// The first fractional index where the channel reaches the value (the last index for the last value
// exactly); -1 and false when it never does.
bool RunFindCrossing(const CoefficientSampleList& samples, std::int32_t channel, double value, double& index);
// Crossing number n (from the end for n < 0, -1 the last); a load crossing counts only once the load has
// left the noise band around the value on the far side. n = 0 finds nothing.
bool RunFindNthCrossing(const CoefficientSampleList& samples, std::int32_t n, std::int32_t channel, double value,
                        double& index, std::int32_t startArmed);
// The index of the first largest sign * load over the samples from `first` up to `end` (excluded), as a
// scan in order finds it; `first` when the range holds one sample or none.
std::int32_t RunFirstLargestLoad(const CoefficientSampleList& samples, std::int32_t first, std::int32_t end,
                                 double sign);
// Indexes of the first largest and smallest load and fd between the two indexes, and the mean load;
// all 0 when the range is not inside the run.
void RunRangeExtremes(const CoefficientSampleList& samples, std::int32_t first, std::int32_t second,
                      std::int32_t& largestLoad, std::int32_t& smallestLoad, std::int32_t& largestDistance,
                      std::int32_t& smallestDistance, double& meanLoad);

// ---- Signs the builders applied ----
double XAxisSign(std::int32_t graphKind, std::int32_t direction);
double YAxisSign(std::int32_t graphKind, std::int32_t direction);
// Mode 0 the x sign, 1 the y sign, others 0.
double AxisSignForGraphKind(std::int32_t graphKind, std::int32_t direction, std::int32_t mode);

// ---- Geometry and text ----
// The two points where the line through `point` with `slope` meets the rectangle's edges.
bool ClipLineToRectangle(const CurveRectangle& rectangle, double slope, const SeriesPoint& point, SeriesPoint& first,
                         SeriesPoint& second);
// Replaces the first occurrence of the pattern, found ignoring case, by the replacement.
bool ReplaceFirstNoCase(std::wstring& text, const std::wstring& pattern, const std::wstring& replacement);
