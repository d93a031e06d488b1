/*
 * Turns a run's samples into curves of graph kinds 0 to 7 and searches them for values, crossings
 * and extremes. SettleSeries first fixes a kind, a direction and the divisors that stress and
 * strain need; ForSettledKind then selects a loop compiled for that kind, in which KindPoint makes
 * each point. ListFields and ColumnFields offer the same accessors, so the formulas are shared
 * between a sample list and a run's packed columns. Divisors come from RunCurveSources::current(),
 * which prefers the run's own shape values to those of the sample step. Searches over a run's own
 * list also use the value ranges of its blocks to pass over stretches that cannot matter.
 */
#include "RunCurve.h"

#include "CoefficientTestContext.h"
#include "CurveSeriesKeeper.h"
#include "KvRun.h"
#include "KvTest.h"
#include "RunSampleColumns.h"
#include "SampleChannelMemory.h"
#include "StreamMessage.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

namespace {

// An absolute tolerance, shared by indices, sample values and areas. It does not scale with the
// numbers compared: two loads 4e-8 apart count as equal whatever their size.
constexpr double kNear = 5e-8;
// Marks a value that could not be worked out. It is assigned and never computed, so ConvertShape
// can test for it with an exact comparison.
constexpr double kUnset = 1e12;

// Not owned. Null means that the built-in sources of RunCurveSources::current() serve.
const RunCurveSources* gInstalledSources = nullptr;

// The helpers that need a current test throw without one.
void RequireCurrentTest() {
    // Only the check made by operator-> is wanted; the pointer itself is dropped on purpose.
    static_cast<void>(gKvTestPtr.operator->());
}

// Channels 1, 2, 3 and 7 are distance, load, time and mass. ChannelValue, FloatChannel and
// ColumnOfChannel take every number they do not name as mass, so a channel has to pass here before
// it reaches them.
bool ValidChannel(std::int32_t channel) {
    return channel == 1 || channel == 2 || channel == 3 || channel == 7;
}

// The sample fields the series read: through the list's pointers, or from a run's packed copy.
class ListFields {
public:
    explicit ListFields(const CoefficientSampleList& samples) : m_samples(samples) {}
    std::size_t size() const { return m_samples.size(); }
    std::int32_t time(std::size_t i) const { return m_samples[i]->m_ts; }
    float load(std::size_t i) const { return m_samples[i]->m_l; }
    float distance(std::size_t i) const { return m_samples[i]->m_fd; }
    float mass(std::size_t i) const { return m_samples[i]->m_e2; }

private:
    // A reference, so the list has to outlive the reader and keep its samples while a series is
    // being made.
    const CoefficientSampleList& m_samples;
};

class ColumnFields {
public:
    // The column pointers are fetched once and read without a bounds check; the columns must stay
    // in place for as long as this object is used.
    explicit ColumnFields(const RunSampleColumns& columns)
        : m_size(columns.size()), m_time(columns.time()), m_load(columns.load()), m_distance(columns.distance()),
          m_mass(columns.mass()) {}
    std::size_t size() const { return m_size; }
    std::int32_t time(std::size_t i) const { return m_time[i]; }
    float load(std::size_t i) const { return m_load[i]; }
    float distance(std::size_t i) const { return m_distance[i]; }
    float mass(std::size_t i) const { return m_mass[i]; }

private:
    std::size_t m_size;
    const std::int32_t* m_time;
    const float* m_load;
    const float* m_distance;
    const float* m_mass;
};

template <class Fields> double SecondsSince(const Fields& fields, std::size_t i) {
    // Both times become double before the subtraction, so the difference of two far apart 32-bit
    // values cannot overflow. With a first time of 500, a time of 1500 gives 1.0. Sample 0 is read
    // for every i, also when only a later stretch is wanted.
    return (static_cast<double>(fields.time(i)) - static_cast<double>(fields.time(0))) / 1000.0;
}

double SecondsSinceFirst(const CoefficientSampleList& samples, std::size_t i) {
    return SecondsSince(ListFields(samples), i);
}

// A valid channel's value of sample i.
double ChannelValue(const CoefficientSampleList& samples, std::int32_t channel, std::size_t i) {
    switch (channel) {
    case 1:
        return samples[i]->m_fd;
    case 2:
        return samples[i]->m_l;
    case 3:
        return SecondsSinceFirst(samples, i);
    default:
        return samples[i]->m_e2;
    }
}

double DirectionFactor(std::int32_t direction) {
    // Only -1 turns the sign; a direction of 0 or any other number counts as forward.
    return direction == -1 ? -1.0 : 1.0;
}

// The current test's first sample step; the test must exist.
KvTestStep* SampleStepOfTest() {
    return gKvTestPtr->findSampleStep().get();
}

// The run's own value first, then the step's first set coefficient of the ids.
bool ShapeValue(const RunShapeParameters& shape, const wchar_t* shapeName,
                std::initializer_list<const wchar_t*> stepIds, double& value) {
    // The run's own value is taken without asking the step at all, and `value` stays untouched
    // when neither has one.
    if (const std::optional<double> own = FindShapeParameter(shape, shapeName)) {
        value = *own;
        return true;
    }
    KvTestStep* const step = SampleStepOfTest();
    if (!step)
        return false;
    // The order of the ids is their rank: a later id counts only when the earlier ones are missing
    // or undefined.
    for (const wchar_t* id : stepIds) {
        const KvCoefficientPtr coefficient = step->findCoefficient(id);
        if (coefficient && !coefficient->isUndefined()) {
            value = coefficient->numericValue();
            return true;
        }
    }
    return false;
}

bool AreaUsable(double area) {
    // The area goes into a division, so one of 5e-8 or less in size is refused, zero included. A
    // negative area passes.
    return std::fabs(area) > kNear;
}

template <class Fields, class Point> bool FillSeries(const Fields& fields, CurveSeries& series, Point&& point) {
    // Cleared before the count is looked at, so an empty sample list leaves an empty series and
    // not the points of an earlier call.
    series.clear();
    const std::size_t count = fields.size();
    if (count == 0)
        return false;
    series.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        series.push_back(point(i));
    return true;
}

KvRunPtr FindRunById(const ZendalDataGuid& runId) {
    for (const KvRunPtr& run : gKvTestPtr->runs())
        if (run->runId() == runId)
            return run;
    // An unknown id gives an empty pointer, which CollectRunShapeParameters accepts as a run
    // without values of its own.
    return {};
}

// The graph kind's series of the run's samples as kept by `keeper`, with the run's shape; null when
// there is none.
const CurveSeries* KeptRunSeries(CurveSeriesKeeper& keeper, const ZendalDataGuid& runId,
                                 const CoefficientSampleList& samples, std::int32_t graphKind,
                                 std::int32_t direction, RunShapeParameters& shape) {
    const KvRunPtr run = FindRunById(runId);
    // Filled before the keeper is asked, as the shape is part of the request; the callers reuse it
    // to convert their third value with the same length and area as the curve.
    shape = CollectRunShapeParameters(runId, run.get());
    return keeper.seriesFor(graphKind, samples, direction, shape, run.get());
}

// Interpolation between two neighbours as the sample helpers do it.
double Between(double first, double second, double fraction, bool snapNear) {
    // With snapping, a nearly flat pair gives its first value exactly and no rounding residue.
    // Otherwise 2 and 6 at a fraction of 0.25 give 3.
    if (snapNear && std::fabs(first - second) <= kNear)
        return first;
    return first + fraction * (second - first);
}

// The crossing fraction of segment i, or i itself for a flat segment.
double CrossingIndex(double value, double here, double next, std::size_t i, double nudge) {
    // A flat segment would divide by nearly zero. Elsewhere a value of 5 between 4 and 8 in
    // segment 10 gives 10.25, to which the caller's nudge is added.
    if (std::fabs(here - next) <= kNear)
        return static_cast<double>(i);
    return (value - here) / (next - here) + static_cast<double>(i) + nudge;
}

// The callback reads the pointer when it is called, so it answers for that moment and not for the
// time of this declaration.
const ZendalSeamRegistry::Declaration kRunCurveSourcesSeam("RunCurveSources",
                                                           [] { return gInstalledSources != nullptr; });

} // namespace

// ---- Sources ----

RunCurveSources::~RunCurveSources() = default;

bool RunCurveSources::hasSampleStep() const {
    return SampleStepOfTest() != nullptr;
}

bool RunCurveSources::gaugeLength(const RunShapeParameters& shape, double& length) const {
    // The step may hold its length under either name, and the gauge length goes before the plain
    // length. The run's own value is looked up under the first name only.
    return ShapeValue(shape, L"CoefShapeGaugeLength", {L"CoefShapeGaugeLength", L"CoefShapeLength"}, length);
}

bool RunCurveSources::crossSectionalArea(const RunShapeParameters& shape, double& area) const {
    // The area is passed on as found, even when near zero; Divisors and ConvertShape refuse such a
    // one through AreaUsable.
    return ShapeValue(shape, L"CoefCrossSectionalArea", {L"CoefCrossSectionalArea"}, area);
}

// An override set through the seam goes before the installed sources, and those before the
// built-in ones. Callers ask on each use and keep no reference between calls, so a change takes
// effect with the next conversion or settling.
const RunCurveSources& RunCurveSources::current() {
    if (const RunCurveSources* fake = ZendalInstanceSeam<RunCurveSources>::override())
        return *fake;
    if (gInstalledSources)
        return *gInstalledSources;
    static const RunCurveSources builtIn;
    return builtIn;
}

// Null takes the installed sources away again. The pointer alone is kept, so the object must live
// until another one is installed.
void RunCurveSources::install(const RunCurveSources* sources, std::source_location where) {
    gInstalledSources = sources;
    kRunCurveSourcesSeam.recordInstall(where);
}

// ---- Shape and conversions ----

RunShapeParameters CollectRunShapeParameters(const ZendalDataGuid&, const KvRun* run) {
    RunShapeParameters shape;
    // An empty shape is a usable answer: ShapeValue then goes on to the sample step.
    if (!run)
        return shape;
    // The values are stored under the same names by which RunCurveSources looks them up. Undefined
    // coefficients are left out, or they would hide a value that the step has.
    for (const wchar_t* id : {L"CoefShapeGaugeLength", L"CoefCrossSectionalArea"}) {
        const KvCoefficientPtr coefficient = run->findCoefficientById(id);
        if (coefficient && !coefficient->isUndefined())
            shape.emplace_back(id, coefficient->numericValue());
    }
    return shape;
}

// Converts one value by the gauge length or the area and answers kUnset whenever a part is
// missing. An unset input stays unset, so results can be passed on unchecked: without this rule
// 1e12 would be scaled into an ordinary looking number. The current test is required even for an
// unset input.
double ConvertShape(ShapeConversion which, double value, const RunShapeParameters& shape) {
    RequireCurrentTest();
    if (value == kUnset)
        return kUnset;
    const RunCurveSources& sources = RunCurveSources::current();
    // Without a sample step nothing is converted, even if the run's shape holds the factor.
    // Divisors keeps the same rule, so curves and single values agree.
    if (!sources.hasSampleStep())
        return kUnset;
    double factor = 0.0;
    switch (which) {
    case ShapeConversion::DistanceToStrain:
        return sources.gaugeLength(shape, factor) ? value / factor : kUnset;
    case ShapeConversion::StrainToDistance:
        return sources.gaugeLength(shape, factor) ? value * factor : kUnset;
    case ShapeConversion::LoadToStress:
        // The factor is filled by the call on the left of &&, so the area test has to stand after
        // it.
        return sources.crossSectionalArea(shape, factor) && AreaUsable(factor) ? value / factor : kUnset;
    case ShapeConversion::StressToLoad:
        return sources.crossSectionalArea(shape, factor) && AreaUsable(factor) ? value * factor : kUnset;
    }
    // Reached only when `which` is none of the four conversions above.
    return kUnset;
}

// The result is a plain ratio and not a percentage: a distance of 1 on a length of 50 gives 0.02.
double DistanceToStrain(double value, const RunShapeParameters& shape) {
    return ConvertShape(ShapeConversion::DistanceToStrain, value, shape);
}

double StrainToDistance(double value, const RunShapeParameters& shape) {
    return ConvertShape(ShapeConversion::StrainToDistance, value, shape);
}

double LoadToStress(double value, const RunShapeParameters& shape) {
    return ConvertShape(ShapeConversion::LoadToStress, value, shape);
}

double StressToLoad(double value, const RunShapeParameters& shape) {
    return ConvertShape(ShapeConversion::StressToLoad, value, shape);
}

// ---- Series ----

namespace {

// Point i of a graph kind's series; `d` the direction's sign (mass ignores it), the length and area the
// settled divisors. The stress and strain of the stress-strain kind go through a 32-bit field, as the
// stored divided samples hold them.
template <std::int32_t Kind, class Fields>
SeriesPoint KindPoint(const Fields& fields, std::size_t i, double d, double length, double area) {
    // Kinds 4 and 5 divide in double, so their stress or strain can differ in the last digits from
    // the rounded one of kind 3. Kind 7 leaves the distance unsigned as well: with direction -1 a
    // distance of 2 lies at x = -2 in kind 2 but at x = 2 in kind 7. XAxisSign and YAxisSign
    // repeat these signs and must change along with them.
    if constexpr (Kind == 0)
        return {SecondsSince(fields, i), d * fields.distance(i)};
    else if constexpr (Kind == 1)
        return {SecondsSince(fields, i), d * fields.load(i)};
    else if constexpr (Kind == 2)
        return {d * fields.distance(i), d * fields.load(i)};
    else if constexpr (Kind == 3)
        return {d * static_cast<float>(fields.distance(i) / length), d * static_cast<float>(fields.load(i) / area)};
    else if constexpr (Kind == 4)
        return {SecondsSince(fields, i), d * fields.load(i) / area};
    else if constexpr (Kind == 5)
        return {SecondsSince(fields, i), d * fields.distance(i) / length};
    else if constexpr (Kind == 6)
        return {SecondsSince(fields, i), static_cast<double>(fields.mass(i))};
    else
        return {static_cast<double>(fields.distance(i)), static_cast<double>(fields.mass(i))};
}

// What the stress and strain series divide by: the length, the area or both, as the sample step and the
// run's shape give them.
bool Divisors(bool needsLength, bool needsArea, const RunShapeParameters& shape, double& length, double& area) {
    RequireCurrentTest();
    const RunCurveSources& sources = RunCurveSources::current();
    // Both are set before the first return, so a divisor that is not needed reads 0.0 and not what
    // the caller had there.
    length = 0.0;
    area = 0.0;
    if (!sources.hasSampleStep())
        return false;
    if (needsLength && !sources.gaugeLength(shape, length))
        return false;
    return !needsArea || (sources.crossSectionalArea(shape, area) && AreaUsable(area));
}

template <std::int32_t Kind, class Fields, class Out>
bool FillKind(const Fields& fields, Out& out, const SettledSeries& settled) {
    const double d = DirectionFactor(settled.direction);
    // Both are 0.0 for the kinds that do not divide, and KindPoint does not read them there.
    const double length = settled.length;
    const double area = settled.area;
    return FillSeries(fields, out, [&](std::size_t i) { return KindPoint<Kind>(fields, i, d, length, area); });
}

template <std::int32_t Kind, class Fields>
void KindPoints(const Fields& fields, const SettledSeries& settled, std::size_t first, std::size_t end,
                SeriesPoint* out) {
    // Indices stay those of the whole run while the output starts at its own beginning: sample
    // `first` goes to out[0], yet its time still counts from sample 0. The caller provides room
    // for end - first points.
    const double d = DirectionFactor(settled.direction);
    for (std::size_t i = first; i < end; ++i)
        *out++ = KindPoint<Kind>(fields, i, d, settled.length, settled.area);
}

// Calls `visit` with the settled kind (0 to 7) as a compile-time constant, so each kind's loop is its own.
template <class Visit> decltype(auto) ForSettledKind(std::int32_t graphKind, Visit&& visit) {
    // Numbers outside 0 to 7 fall to the default and would be drawn as kind 7, so callers have to
    // check the range first. The visitor gets the kind as a type and reads it through
    // decltype(kind)::value; its result must be of one type for all eight kinds.
    switch (graphKind) {
    case 0:
        return visit(std::integral_constant<std::int32_t, 0>{});
    case 1:
        return visit(std::integral_constant<std::int32_t, 1>{});
    case 2:
        return visit(std::integral_constant<std::int32_t, 2>{});
    case 3:
        return visit(std::integral_constant<std::int32_t, 3>{});
    case 4:
        return visit(std::integral_constant<std::int32_t, 4>{});
    case 5:
        return visit(std::integral_constant<std::int32_t, 5>{});
    case 6:
        return visit(std::integral_constant<std::int32_t, 6>{});
    default:
        return visit(std::integral_constant<std::int32_t, 7>{});
    }
}

template <class Fields, class Out>
bool FillByKind(const SettledSeries& settled, const Fields& fields, Out& out) {
    if (settled.graphKind < 0 || settled.graphKind > 7)
        return false;
    return ForSettledKind(settled.graphKind,
                          [&](auto kind) { return FillKind<decltype(kind)::value>(fields, out, settled); });
}

// A failed settling leaves the output untouched.
template <class Fields, class Out>
bool BuildByKind(std::int32_t graphKind, const Fields& fields, Out& out, std::int32_t direction,
                 const RunShapeParameters& shape) {
    SettledSeries settled;
    // The order matters: the output is first touched in FillSeries, after the settling has
    // succeeded. With no samples the settling can still succeed, and the output is then emptied
    // before false is returned.
    return SettleSeries(graphKind, direction, shape, settled) && FillByKind(settled, fields, out);
}

} // namespace

// Kinds 0, 1, 2, 6 and 7 have no divisors, so their series need neither a current test nor a
// sample step.
bool BuildDistanceTimeSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                             const RunShapeParameters& shape) {
    return BuildByKind(0, ListFields(samples), series, direction, shape);
}

bool BuildLoadTimeSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                         const RunShapeParameters& shape) {
    return BuildByKind(1, ListFields(samples), series, direction, shape);
}

bool BuildLoadDistanceSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                             const RunShapeParameters& shape) {
    return BuildByKind(2, ListFields(samples), series, direction, shape);
}

// Needs both the gauge length and a usable area; if either is missing the caller's series stays as
// it was.
bool BuildStressStrainSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                             const RunShapeParameters& shape) {
    return BuildByKind(3, ListFields(samples), series, direction, shape);
}

// Only the area is asked for, so a missing gauge length does not stop this series.
bool BuildStressTimeSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                           const RunShapeParameters& shape) {
    return BuildByKind(4, ListFields(samples), series, direction, shape);
}

// Only the gauge length is asked for, so a missing area does not stop this series.
bool BuildStrainTimeSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                           const RunShapeParameters& shape) {
    return BuildByKind(5, ListFields(samples), series, direction, shape);
}

bool BuildMassTimeSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                         const RunShapeParameters& shape) {
    return BuildByKind(6, ListFields(samples), series, direction, shape);
}

bool BuildMassDistanceSeries(const CoefficientSampleList& samples, CurveSeries& series, std::int32_t direction,
                             const RunShapeParameters& shape) {
    return BuildByKind(7, ListFields(samples), series, direction, shape);
}

namespace {

// The field each graph kind's x and y follow (KindPoint).
struct KindAxes {
    RunSampleColumns::Field x;
    RunSampleColumns::Field y;
};
// Indexed by graph kind, and to be kept in step with KindPoint: only the fields named here are
// requested from the run. Kinds 2 and 3 have equal rows, since dividing by the length and area
// reads no further field.
constexpr std::array<KindAxes, 8> kKindAxes{{
    {RunSampleColumns::kTime, RunSampleColumns::kDistance},
    {RunSampleColumns::kTime, RunSampleColumns::kLoad},
    {RunSampleColumns::kDistance, RunSampleColumns::kLoad},
    {RunSampleColumns::kDistance, RunSampleColumns::kLoad},
    {RunSampleColumns::kTime, RunSampleColumns::kLoad},
    {RunSampleColumns::kTime, RunSampleColumns::kDistance},
    {RunSampleColumns::kTime, RunSampleColumns::kMass},
    {RunSampleColumns::kDistance, RunSampleColumns::kMass},
}};

// The fields each graph kind's series reads.
constexpr std::array<unsigned, 8> kKindFields = [] {
    // Worked out at compile time from the table above, so the two cannot drift apart. The fields
    // are bit flags: kind 2 becomes kDistance | kLoad.
    std::array<unsigned, 8> fields{};
    for (std::size_t kind = 0; kind < fields.size(); ++kind)
        fields[kind] = kKindAxes[kind].x | kKindAxes[kind].y;
    return fields;
}();

} // namespace

bool BuildSeriesByIndex(std::int32_t graphKind, const CoefficientSampleList& samples, CurveSeries& series,
                        std::int32_t direction, const RunShapeParameters& shape) {
    // Takes any list of samples, also one that belongs to no run. A kind outside 0 to 7 fails in
    // SettleSeries with the series untouched.
    return BuildByKind(graphKind, ListFields(samples), series, direction, shape);
}

bool BuildRunSeriesByIndex(std::int32_t graphKind, const KvRun& run, CurveSeries& series, std::int32_t direction,
                           const RunShapeParameters& shape) {
    // Tested here although SettleSeries tests it too, because the kind indexes kKindFields before
    // the settling takes place.
    if (graphKind < 0 || graphKind >= static_cast<std::int32_t>(kKindFields.size()))
        return false;
    // ColumnFields picks up all four column pointers, but the formula of this kind reads only
    // those of the fields requested here.
    const ColumnFields fields(run.sampleColumns(kKindFields[static_cast<std::size_t>(graphKind)]));
    return BuildByKind(graphKind, fields, series, direction, shape);
}

bool SeriesDivisors(std::int32_t graphKind, const RunShapeParameters& shape, double& length, double& area) {
    switch (graphKind) {
    case 3:
        return Divisors(true, true, shape, length, area);
    case 4:
        return Divisors(false, true, shape, length, area);
    case 5:
        return Divisors(true, false, shape, length, area);
    default:
        // The kinds that draw the samples undivided succeed without asking the sources. So does a
        // number that is no graph kind at all; SettleSeries sorts those out beforehand.
        length = 0.0;
        area = 0.0;
        return true;
    }
}

// Looks the divisors up once, so that any stretch of points can be made afterwards without asking
// the sources again. After a false return `settled` may be partly filled and must not be used.
bool SettleSeries(std::int32_t graphKind, std::int32_t direction, const RunShapeParameters& shape,
                  SettledSeries& settled) {
    if (graphKind < 0 || graphKind > 7)
        return false;
    settled.graphKind = graphKind;
    settled.direction = direction;
    return SeriesDivisors(graphKind, shape, settled.length, settled.area);
}

namespace {

// Relies on a kind that SettleSeries has accepted, as any number outside 0 to 7 would be drawn as
// kind 7.
template <class Fields>
void PointsByKind(const SettledSeries& settled, const Fields& fields, std::size_t first, std::size_t end,
                  SeriesPoint* out) {
    ForSettledKind(settled.graphKind,
                   [&](auto kind) { KindPoints<decltype(kind)::value>(fields, settled, first, end, out); });
}

} // namespace

namespace {

// The points handed on in blocks, so that a pass over them holds no whole series.
template <class Fields>
void PointBlocks(const SettledSeries& settled, const Fields& fields, std::size_t first, std::size_t end,
                 const SeriesBlockTaker& take) {
    constexpr std::size_t kBlock = 1024;
    std::array<SeriesPoint, kBlock> block;
    while (first < end) {
        // The last block is cut to what is left: samples 100 to 2199 go out as 1024, 1024 and 52
        // points.
        const std::size_t count = std::min(kBlock, end - first);
        PointsByKind(settled, fields, first, first + count, block.data());
        // The taker gets the index of the block's first sample in the whole run. The buffer is
        // overwritten by the next block, so points that are to last must be copied inside the
        // call.
        take(first, block.data(), count);
        first += count;
    }
}

} // namespace

void SettledSeriesPoints(const SettledSeries& settled, const CoefficientSampleList& samples, std::size_t first,
                         std::size_t end, SeriesPoint* out) {
    // An empty or reversed stretch writes nothing. The upper end is not compared with the number
    // of samples, so the caller keeps `end` within the list.
    if (first < end)
        PointsByKind(settled, ListFields(samples), first, end, out);
}

void SettledSeriesBlocks(const SettledSeries& settled, const CoefficientSampleList& samples, std::size_t first,
                         std::size_t end, const SeriesBlockTaker& take) {
    if (first < end)
        PointBlocks(settled, ListFields(samples), first, end, take);
}

void SettledRunSeriesBlocks(const SettledSeries& settled, const KvRun& run, std::size_t first, std::size_t end,
                            const SeriesBlockTaker& take) {
    // The kind is tested because it indexes kKindFields on the way to the columns.
    if (first >= end || settled.graphKind < 0 || settled.graphKind >= static_cast<std::int32_t>(kKindFields.size()))
        return;
    const RunSampleColumns& columns = run.sampleColumns(kKindFields[static_cast<std::size_t>(settled.graphKind)]);
    PointBlocks(settled, ColumnFields(columns), first, end, take);
}

namespace {

// One sample's fields made of given values, so that KindPoint maps a field's smallest or largest value
// as it maps a sample's. Time is not mapped: its ranges are already the points' seconds.
class ValueFields {
public:
    void set(RunSampleColumns::Field field, double value) {
        // Narrowed to float so that a bound has the type of a sample's field and KindPoint rounds
        // both alike. A time field matches none of the branches and is dropped.
        const auto single = static_cast<float>(value);
        if (field == RunSampleColumns::kLoad)
            m_load = single;
        else if (field == RunSampleColumns::kDistance)
            m_distance = single;
        else if (field == RunSampleColumns::kMass)
            m_mass = single;
    }
    // The same time for every index makes SecondsSince give 0, a placeholder that the caller
    // replaces with the range's seconds.
    std::int32_t time(std::size_t) const { return 0; }
    float load(std::size_t) const { return m_load; }
    float distance(std::size_t) const { return m_distance; }
    float mass(std::size_t) const { return m_mass; }

private:
    float m_load = 0.0f;
    float m_distance = 0.0f;
    float m_mass = 0.0f;
};

bool CoversEverything(const RunSampleColumns::ValueRange& range) {
    // Such a range says nothing about the block's values, so the block is handed over point by
    // point.
    return std::isinf(range.low) && range.low < 0.0 && std::isinf(range.high) && range.high > 0.0;
}

// A divisor by which each point is divided keeps the order of the values (or turns it round).
bool UsableDivisor(double divisor) {
    // Zero, an infinity or NaN would map the two ends of a range to values that no longer enclose
    // the points between them.
    return std::isfinite(divisor) && divisor != 0.0;
}

} // namespace

// Hands a stretch of the curve over in rising order: whole blocks as a low and a high corner made
// from the stored ranges alone, the rest as points. Each sample from `first` up to `end`
// (excluded) is covered by one or the other, which is enough to find the curve's limits without
// making every point.
void SettledRunSeriesExtents(const SettledSeries& settled, const KvRun& run, std::size_t first, std::size_t end,
                             const SeriesExtentTaker& extent, const SeriesBlockTaker& take) {
    if (first >= end || settled.graphKind < 0 || settled.graphKind >= static_cast<std::int32_t>(kKindAxes.size()))
        return;
    const KindAxes axes = kKindAxes[static_cast<std::size_t>(settled.graphKind)];
    const RunSampleColumns& columns = run.sampleColumns(axes.x | axes.y);
    const ColumnFields fields(columns);
    const bool divided = settled.graphKind >= 3 && settled.graphKind <= 5;
    // Kind 4 has no length and kind 5 no area. The one they lack is 0.0 and would fail the test,
    // sending every such curve through the slow path, so it is left out.
    const bool usable = !divided || ((settled.graphKind == 4 || UsableDivisor(settled.length)) &&
                                     (settled.graphKind == 5 || UsableDivisor(settled.area)));
    if (!usable) {
        PointBlocks(settled, fields, first, end, take);
        return;
    }
    constexpr std::size_t kBlock = RunSampleColumns::kRangeBlock;
    const std::vector<RunSampleColumns::ValueRange>& xRanges = columns.blockRanges(axes.x);
    const std::vector<RunSampleColumns::ValueRange>& yRanges = columns.blockRanges(axes.y);
    // A block needs a range on both axes, so the shorter list sets the limit.
    const std::size_t blocks = std::min(xRanges.size(), yRanges.size());
    const double d = DirectionFactor(settled.direction);
    // Block b spans the samples b * kBlock to (b + 1) * kBlock, both included; a sample two blocks share
    // counts twice, which no extent minds. `next` is the first sample not yet handed over.
    std::size_t next = first;
    // Starts at the first block lying wholly at or after `first`, and needs the block's last
    // sample to lie before `end`. Were kBlock 100, samples 150 to 449 would give points 150 to
    // 199, the blocks 200 to 300 and 300 to 400, and then points 401 to 449.
    for (std::size_t b = (first + kBlock - 1) / kBlock; b < blocks && (b + 1) * kBlock < end; ++b) {
        const RunSampleColumns::ValueRange& xRange = xRanges[b];
        const RunSampleColumns::ValueRange& yRange = yRanges[b];
        // `next` stays where it is, so the points of this block go out ahead of the next usable
        // block or in the closing call.
        if (CoversEverything(xRange) || CoversEverything(yRange))
            continue;
        // The block's points not yet handed over (those of blocks left to points): the block buffer is
        // made only then.
        if (next < b * kBlock)
            PointBlocks(settled, fields, next, b * kBlock, take);
        ValueFields lowFields;
        ValueFields highFields;
        lowFields.set(axes.x, xRange.low);
        lowFields.set(axes.y, yRange.low);
        highFields.set(axes.x, xRange.high);
        highFields.set(axes.y, yRange.high);
        SeriesPoint low;
        SeriesPoint high;
        ForSettledKind(settled.graphKind, [&](auto kind) {
            constexpr std::int32_t kKind = decltype(kind)::value;
            const SeriesPoint a = KindPoint<kKind>(lowFields, 0, d, settled.length, settled.area);
            const SeriesPoint z = KindPoint<kKind>(highFields, 0, d, settled.length, settled.area);
            // A direction of -1 or a negative divisor turns the order round: loads from 2 to 5
            // become -2 and -5, so the low corner is -5. Each axis is therefore sorted by itself.
            low = {std::min(a.x, z.x), std::min(a.y, z.y)};
            high = {std::max(a.x, z.x), std::max(a.y, z.y)};
        });
        // Time ranges are already in seconds since the first sample and replace the zeros that
        // ValueFields gave. In kKindAxes time occurs only as x, so y needs no such step.
        if (axes.x == RunSampleColumns::kTime) {
            low.x = xRange.low;
            high.x = xRange.high;
        }
        extent(low, high);
        // One past the block's last sample, because the extent already covers the sample shared
        // with the following block.
        next = (b + 1) * kBlock + 1;
    }
    // Also serves when no block was usable at all; with nothing left it hands over nothing.
    PointBlocks(settled, fields, next, end, take);
}

// Several axis kinds share one graph kind: 1, 24 and 34 all draw kind 2. Any other number gives
// -1, on which BuildAxisSeries returns before it touches the series.
std::int32_t AxisGraphKind(std::int32_t axisKind) {
    switch (axisKind) {
    case 1:
    case 24:
    case 34:
        return 2;
    case 2:
    case 30:
    case 33:
        return 0;
    case 4:
    case 28:
        return 3;
    case 5:
    case 32:
        return 5;
    case 6:
        return 6;
    case 7:
        return 7;
    case 29:
        return 1;
    case 31:
        return 4;
    default:
        return -1;
    }
}

bool BuildAxisSeries(std::int32_t axisKind, const CoefficientSampleList& samples, CurveSeries& series,
                     std::int32_t direction, const RunShapeParameters& shape) {
    const std::int32_t graphKind = AxisGraphKind(axisKind);
    return graphKind >= 0 && BuildSeriesByIndex(graphKind, samples, series, direction, shape);
}

bool BuildAxisSeriesUnsigned(std::int32_t axisKind, const CoefficientSampleList& samples, CurveSeries& series,
                             const RunShapeParameters& shape) {
    // A direction of 1 leaves every value with the sign that the samples have.
    return BuildAxisSeries(axisKind, samples, series, 1, shape);
}

// ---- Values along the curve ----

namespace {

// The segment and fraction of a fractional index on `count` points; false outside.
bool Locate(std::size_t count, double& index, std::size_t& segment) {
    // The index is corrected in place, so callers must take the fraction from it after this call.
    // On five points the last index is 4: 4.00000001 is pulled back to 4 and 3.99999999 is raised
    // to 4, while 4.1 is refused. At the low end there is no tolerance: anything below 0 is
    // refused.
    if (count == 0 || index < 0.0)
        return false;
    const double last = static_cast<double>(count - 1);
    if (index > last) {
        if (std::fabs(index - last) > kNear)
            return false;
        index = last;
    }
    if (std::fabs(index - last) <= kNear)
        index = last;
    // Can be the last point, which has no right neighbour; the callers test segment + 1 before
    // they interpolate.
    segment = static_cast<std::size_t>(std::floor(index));
    return true;
}

} // namespace

bool SeriesValueAt(const CurveSeries& series, bool xComponent, double index, double& value) {
    std::size_t segment = 0;
    if (!Locate(series.size(), index, segment))
        return false;
    const auto component = [xComponent](const SeriesPoint& point) { return xComponent ? point.x : point.y; };
    if (segment + 1 >= series.size()) {
        value = component(series[segment]);
        return true;
    }
    // Without snapping: between y values of 10 and 20, an index of 3.25 in segment 3 gives 12.5.
    value = Between(component(series[segment]), component(series[segment + 1]),
                    index - static_cast<double>(segment), false);
    return true;
}

bool RunSampleValueAt(const CoefficientSampleList& samples, std::int32_t channel, double index, double& value) {
    std::size_t segment = 0;
    // The channel is checked first because ChannelValue would read an unknown one as mass. On
    // false `value` keeps what the caller had in it.
    if (!ValidChannel(channel) || !Locate(samples.size(), index, segment))
        return false;
    if (segment + 1 >= samples.size()) {
        value = ChannelValue(samples, channel, segment);
        return true;
    }
    // Snaps nearly equal neighbours to the first one, unlike SeriesValueAt.
    value = Between(ChannelValue(samples, channel, segment), ChannelValue(samples, channel, segment + 1),
                    index - static_cast<double>(segment), true);
    return true;
}

bool RunValuesAtIndex(const ZendalDataGuid& runId, const CoefficientSampleList& samples, std::int32_t graphKind,
                      double index, double& x, double& y, double& third) {
    // Lives on between calls, so repeated questions about one curve need not rebuild it. Nothing
    // here locks it, so the calls have to stay on one thread.
    static CurveSeriesKeeper keeper(1);
    // Set before anything can throw or return, so after a failure all three results read as unset.
    x = kUnset;
    y = kUnset;
    third = kUnset;
    RequireCurrentTest();
    const std::int32_t direction = CoefficientTestContext::current().loadDirection();
    if (direction == 0 || samples.size() < 2)
        return false;
    RunShapeParameters shape;
    const CurveSeries* series = KeptRunSeries(keeper, runId, samples, graphKind, direction, shape);
    if (!series)
        return false;
    // Read into locals first, so x and y are written together or not at all.
    double seriesX = 0.0;
    double seriesY = 0.0;
    if (!SeriesValueAt(*series, true, index, seriesX) || !SeriesValueAt(*series, false, index, seriesY))
        return false;
    double distance = 0.0;
    double load = 0.0;
    double time = 0.0;
    // Taken straight from the samples, so the direction's sign is not applied to the third value.
    RunSampleValueAt(samples, 1, index, distance);
    RunSampleValueAt(samples, 2, index, load);
    RunSampleValueAt(samples, 3, index, time);
    x = seriesX;
    y = seriesY;
    // The third value is the quantity missing from the plot: distance against time gets the load,
    // load against time the distance. The stress and strain curves get the matching converted
    // value, which can itself be kUnset.
    switch (graphKind) {
    case 0:
    case 6:
        third = load;
        break;
    case 1:
        third = distance;
        break;
    case 4:
        third = DistanceToStrain(distance, shape);
        break;
    case 5:
        third = LoadToStress(load, shape);
        break;
    default:
        third = time;
        break;
    }
    return true;
}

// Seeded with the first point: a fixed seed would report an all-negative curve's largest value as about 0.
bool RunSeriesRange(const ZendalDataGuid& runId, const CoefficientSampleList& samples, std::int32_t graphKind,
                    double& minimum, double& maximum) {
    // A keeper apart from that of RunValuesAtIndex, so that asking in turn for a range and for
    // values does not push one series out for the other.
    static CurveSeriesKeeper keeper(1);
    RequireCurrentTest();
    const std::int32_t direction = CoefficientTestContext::current().loadDirection();
    if (direction == 0 || samples.size() < 2)
        return false;
    RunShapeParameters shape;
    const CurveSeries* series = KeptRunSeries(keeper, runId, samples, graphKind, direction, shape);
    // On every false return the two outputs keep the caller's values. The emptiness test guards
    // front() below.
    if (!series || series->empty())
        return false;
    minimum = series->front().y;
    maximum = series->front().y;
    // Only y is looked at; the extent along x is not part of this range.
    for (const SeriesPoint& point : *series) {
        minimum = std::min(minimum, point.y);
        maximum = std::max(maximum, point.y);
    }
    return true;
}

bool RunCoefficientPoint(const CoefficientSampleList& samples, KvCoefficient& coefficient, std::int32_t scopeNumber,
                         std::int32_t graphKind, double& index, double& x, double& y, double& third,
                         const RunShapeParameters& shape) {
    x = kUnset;
    y = kUnset;
    third = kUnset;
    double load = 0.0;
    double distance = 0.0;
    double time = 0.0;
    double mass = 0.0;
    // The coefficient itself finds the position and fills the index and all four quantities. The
    // flag after the mass is 1 for scope number 1 and 0 for any other.
    if (!coefficient.getScopePosition(coefficient.getScope(scopeNumber), samples, index, load, distance, time, mass,
                                      scopeNumber == 1 ? 1 : 0, shape))
        return false;
    // The position's values are used without a direction's sign. An unknown kind returns false
    // with x, y and third unset, although the index has been filled by then.
    switch (graphKind) {
    case 0:
        x = time, y = distance, third = load;
        return true;
    case 1:
        x = time, y = load, third = distance;
        return true;
    case 2:
        x = distance, y = load, third = time;
        return true;
    case 3:
        x = DistanceToStrain(distance, shape), y = LoadToStress(load, shape), third = time;
        return true;
    case 4:
        x = time, y = LoadToStress(load, shape), third = DistanceToStrain(distance, shape);
        return true;
    case 5:
        x = time, y = DistanceToStrain(distance, shape), third = LoadToStress(load, shape);
        return true;
    case 6:
        x = time, y = mass, third = load;
        return true;
    case 7:
        x = distance, y = mass, third = load;
        return true;
    default:
        return false;
    }
}

namespace {

// The float channels go through the kept values of a results computation.
SampleChannel FloatChannel(std::int32_t channel) {
    // Time must not come here, as it would be read as mass; RunFindCrossing deals with channel 3
    // before.
    return channel == 1 ? SampleChannel::CorrectedDistance : channel == 2 ? SampleChannel::Load : SampleChannel::Mass;
}

// The first crossing in the segments from `first` up to `end` (excluded).
template <class Value>
bool FirstCrossingIn(std::size_t first, std::size_t end, double value, Value&& valueAt, double& index) {
    // The value at `end` is read as well, so `end` may be at most the index of the last sample.
    double here = valueAt(first);
    for (std::size_t i = first; i < end; ++i) {
        const double next = valueAt(i + 1);
        // The start of a segment counts and its end does not, so a crossing exactly on a sample is
        // found once, in the segment that leaves it. For the values 1, 3, 5 and a search for 3,
        // segment 0 fails on 3 < 3 and segment 1 matches. Flat segments never match.
        if ((here <= value && value < next) || (next < value && value <= here)) {
            // The nudge puts the result just past the crossing: 10.25 is reported as 10.250001.
            index = CrossingIndex(value, here, next, i, 1e-6);
            return true;
        }
        here = next;
    }
    return false;
}

template <class Value> bool FirstCrossing(std::size_t last, double value, Value&& valueAt, double& index) {
    // Segment i joins samples i and i + 1, so the index of the last sample is also the number of
    // segments.
    return FirstCrossingIn(0, last, value, valueAt, index);
}

RunSampleColumns::Field ColumnOfChannel(std::int32_t channel) {
    // Only for channels that passed ValidChannel; the default stands for 7.
    switch (channel) {
    case 1:
        return RunSampleColumns::kDistance;
    case 2:
        return RunSampleColumns::kLoad;
    case 3:
        return RunSampleColumns::kTime;
    default:
        return RunSampleColumns::kMass;
    }
}

// A channel's values as the samples give them (time in seconds since the first), read from the packed
// field.
auto ColumnValues(const RunSampleColumns& columns, RunSampleColumns::Field field) {
    const std::int32_t* const time = columns.time();
    // For the time field this ends up as the mass pointer, but the function returned below does
    // not read it then.
    const float* const floats = field == RunSampleColumns::kLoad       ? columns.load()
                                : field == RunSampleColumns::kDistance ? columns.distance()
                                                                       : columns.mass();
    const bool isTime = field == RunSampleColumns::kTime;
    // Captures plain pointers by value, so the result can be copied freely but must not outlive
    // the columns.
    return [time, floats, isTime](std::size_t i) {
        if (isTime)
            return (static_cast<double>(time[i]) - static_cast<double>(time[0])) / 1000.0;
        return static_cast<double>(floats[i]);
    };
}

// The same search over a run's packed fields, skipping the blocks whose range cannot hold the value: a
// segment that passes it has both ends in one block, so one end at or below it and one at or above.
bool FirstCrossingOfRun(const KvRun& run, std::int32_t channel, double value, double& index) {
    const RunSampleColumns::Field field = ColumnOfChannel(channel);
    const RunSampleColumns& columns = run.sampleColumns(field);
    // Needs at least one sample, which RunFindCrossing has made sure of; with none the subtraction
    // would wrap round.
    const std::size_t last = columns.size() - 1;
    const auto valueAt = ColumnValues(columns, field);
    const std::vector<RunSampleColumns::ValueRange>& ranges = columns.blockRanges(field);
    constexpr std::size_t kBlock = RunSampleColumns::kRangeBlock;
    for (std::size_t block = 0; block < ranges.size(); ++block) {
        // The comparisons are strict, so a value equal to a bound still has its block searched: 5
        // is looked for in a block ranging from 2 to 5.
        if (value < ranges[block].low || value > ranges[block].high)
            continue;
        if (FirstCrossingIn(block * kBlock, (block + 1) * kBlock, value, valueAt, index))
            return true;
    }
    // The segments after the last block that has a range. When the samples end exactly on a
    // block's edge this stretch is empty and the answer is false.
    return FirstCrossingIn(ranges.size() * kBlock, last, value, valueAt, index);
}

} // namespace

bool RunFindCrossing(const CoefficientSampleList& samples, std::int32_t channel, double value, double& index) {
    // Callers see -1 on every false return.
    index = -1.0;
    if (!ValidChannel(channel) || samples.empty())
        return false;
    const std::size_t last = samples.size() - 1;
    // No segment leaves the last sample, so the half-open test could never report it. It is asked
    // first and therefore wins: in 1, 3, 1, 3 a search for 3 gives index 3 and not the crossing
    // near 1.
    if (value == ChannelValue(samples, channel, last)) {
        index = static_cast<double>(last);
        return true;
    }
    // A run's own list is searched through its kept fields and their block ranges.
    if (const KvRun* const owner = RunOwningSampleList(samples))
        return FirstCrossingOfRun(*owner, channel, value, index);
    // Time is computed from the samples, since the reader below serves the float channels only.
    if (channel == 3)
        return FirstCrossing(last, value, [&](std::size_t i) { return ChannelValue(samples, channel, i); }, index);
    SampleChannelReader reader(samples, FloatChannel(channel));
    return FirstCrossing(last, value, [&](std::size_t i) { return static_cast<double>(reader.at(i)); }, index);
}

namespace {

// The segments of the counted crossings in order, the first `limit` of them. For load a crossing counts
// once the load leaves the noise band on the far side before it comes back out on the near side. Blocks
// whose range (when given) cannot hold the value have no crossing of the other channels.
template <class Value>
std::vector<std::size_t> CountedCrossings(std::size_t count, std::int32_t channel, double value, bool armed,
                                          Value&& valueAt, std::size_t limit,
                                          const std::vector<RunSampleColumns::ValueRange>* ranges) {
    std::vector<std::size_t> crossings;
    if (channel != 2) {
        constexpr std::size_t kBlock = RunSampleColumns::kRangeBlock;
        const std::size_t blocks = ranges ? ranges->size() : 0;
        for (std::size_t i = 0; i + 1 < count && crossings.size() < limit; ++i) {
            // Ranges are consulted only at the first sample of a block, so a block is judged once
            // and then either skipped whole or searched through.
            if (i % kBlock == 0 && i / kBlock < blocks) {
                const RunSampleColumns::ValueRange& range = (*ranges)[i / kBlock];
                if (value < range.low || value > range.high) {
                    // The loop's own ++i adds the last step: with blocks of 100, i = 200 becomes
                    // 299 and goes on at 300.
                    i += kBlock - 1;
                    continue;
                }
            }
            const double here = valueAt(i);
            const double next = valueAt(i + 1);
            if ((here <= value && value < next) || (next < value && value <= here))
                crossings.push_back(i);
        }
        return crossings;
    }
    // The noise threshold opens a band on both sides of the value, and a load inside it decides
    // nothing.
    const double band = RunCurveSources::current().noiseThreshold();
    const double lower = value - band;
    const double upper = value + band;
    std::size_t i = 0;
    while (i + 1 < count && crossings.size() < limit) {
        const double here = valueAt(i);
        // Below the band a rise is awaited, above it a fall. Inside the band the earlier state
        // holds, so the caller's starting value matters only for a curve that begins there.
        if (here < lower)
            armed = true;
        else if (here > upper)
            armed = false;
        const double next = valueAt(i + 1);
        const bool rising = armed && here <= value && value < next;
        const bool falling = !armed && next < value && value <= here;
        if (!rising && !falling) {
            ++i;
            continue;
        }
        // Looks for the first sample outside the band. With a value of 10 and a band of 1, the
        // loads 8, 10.5, 9.5, 12 rise through 10 in segment 0; the next two stay within 9 to 11
        // and 12 settles it, so segment 0 is counted once. Had 8 come in place of 12, nothing
        // would be counted.
        std::size_t decided = i + 1;
        while (decided < count && valueAt(decided) <= upper && valueAt(decided) >= lower)
            ++decided;
        // The curve ends inside the band, so this crossing stays undecided and is not counted.
        if (decided == count)
            break;
        const bool wentAbove = valueAt(decided) > upper;
        // One comparison serves both ways: a rise must have left upwards and a fall downwards.
        if (wentAbove == rising)
            crossings.push_back(i);
        // Resumes at the deciding sample, so the wobbling inside the band cannot yield further
        // crossings.
        i = decided;
    }
    return crossings;
}

// Crossing number n (from the end for n < 0) among the counted ones.
template <class Value>
bool NthCrossing(std::size_t count, std::int32_t n, std::int32_t channel, double value, bool armed,
                 Value&& valueAt, const std::vector<RunSampleColumns::ValueRange>* ranges, double& index) {
    // Counting stops at the wanted crossing; one counted from the end needs them all.
    const std::size_t limit = n > 0 ? static_cast<std::size_t>(n) : static_cast<std::size_t>(-1);
    const std::vector<std::size_t> crossings =
        CountedCrossings(count, channel, value, armed, valueAt, limit, ranges);
    const std::int64_t total = static_cast<std::int64_t>(crossings.size());
    // With 4 crossings, n = -1 gives 4 and n = -4 gives 1, while -5 gives 0 and is refused. The
    // sum is done in 64 bits to stay clear of overflow.
    const std::int64_t wanted = n > 0 ? n : total + n + 1;
    if (wanted < 1 || wanted > total)
        return false;
    const std::size_t segment = crossings[static_cast<std::size_t>(wanted - 1)];
    // No nudge is added here, so the index is the interpolated crossing itself, unlike that of
    // RunFindCrossing.
    index = CrossingIndex(value, valueAt(segment), valueAt(segment + 1), segment, 0.0);
    return true;
}

} // namespace

bool RunFindNthCrossing(const CoefficientSampleList& samples, std::int32_t n, std::int32_t channel,
                        double value, double& index, std::int32_t startArmed) {
    // On false the index is left as it was. The last sample gets no special treatment here, so a
    // value reached only there is not found.
    if (samples.empty() || !ValidChannel(channel) || n == 0)
        return false;
    // Matters for load alone; the other channels are counted without a noise band.
    const bool armed = startArmed == 1;
    // A run's own list through its kept fields and their block ranges.
    if (const KvRun* const owner = RunOwningSampleList(samples)) {
        const RunSampleColumns::Field field = ColumnOfChannel(channel);
        const RunSampleColumns& columns = owner->sampleColumns(field);
        return NthCrossing(columns.size(), n, channel, value, armed, ColumnValues(columns, field),
                           &columns.blockRanges(field), index);
    }
    return NthCrossing(
        samples.size(), n, channel, value, armed,
        [&](std::size_t i) { return ChannelValue(samples, channel, i); }, nullptr, index);
}

// Gives the index of the largest sign * load from `first` up to `end` (excluded), so a sign of -1
// finds the smallest load. The comparison is strict, so the first of equal peaks stands: 3, 7, 7
// gives the second sample. `first` must be a valid index, as it is read unchecked.
std::int32_t RunFirstLargestLoad(const CoefficientSampleList& samples, std::int32_t first, std::int32_t end,
                                 double sign) {
    const KvRun* const owner = RunOwningSampleList(samples);
    if (!owner) {
        std::int32_t peak = first;
        double largest = sign * static_cast<double>(samples[static_cast<std::size_t>(first)]->m_l);
        for (std::int32_t i = first + 1; i < end; ++i) {
            const double load = sign * static_cast<double>(samples[static_cast<std::size_t>(i)]->m_l);
            if (load > largest) {
                largest = load;
                peak = i;
            }
        }
        return peak;
    }
    // Through the run's kept loads, past the blocks that hold nothing larger than the largest so far.
    const RunSampleColumns& columns = owner->sampleColumns(RunSampleColumns::kLoad);
    const float* const loads = columns.load();
    const std::vector<RunSampleColumns::ValueRange>& ranges = columns.blockRanges(RunSampleColumns::kLoad);
    constexpr std::size_t kBlock = RunSampleColumns::kRangeBlock;
    std::int32_t peak = first;
    double largest = sign * static_cast<double>(loads[first]);
    std::size_t i = static_cast<std::size_t>(first) + 1;
    // Raised to at least first + 1, so a small or negative `end` cannot turn into a huge unsigned
    // number; the loop then does not run and `first` is returned.
    const std::size_t stop = static_cast<std::size_t>(std::max(end, first + 1));
    while (i < stop) {
        const std::size_t block = i / kBlock;
        // A block is skipped only from its start and only if it ends within the stretch. Its range
        // may include the sample at `stop`, which can only raise the bound and so never hides a
        // peak.
        if (i % kBlock == 0 && block < ranges.size() && i + kBlock <= stop) {
            // With a sign of -1 the bound comes from the low end: a range of -9 to 4 gives 9.
            const double blockLargest = sign > 0.0 ? sign * ranges[block].high : sign * ranges[block].low;
            // Equality may be skipped too, as an equal load would not replace the earlier peak.
            if (blockLargest <= largest) {
                i += kBlock;
                continue;
            }
        }
        const double load = sign * static_cast<double>(loads[i]);
        if (load > largest) {
            largest = load;
            peak = static_cast<std::int32_t>(i);
        }
        ++i;
    }
    return peak;
}

void RunRangeExtremes(const CoefficientSampleList& samples, std::int32_t first, std::int32_t second,
                      std::int32_t& largestLoad, std::int32_t& smallestLoad, std::int32_t& largestDistance,
                      std::int32_t& smallestDistance, double& meanLoad) {
    // Also the answer for an empty list or a range outside the samples. Index 0 is then no real
    // extreme, and nothing in the results tells the two apart.
    largestLoad = smallestLoad = largestDistance = smallestDistance = 0;
    meanLoad = 0.0;
    // The two ends may come in either order, and both belong to the range.
    const std::int32_t lo = std::min(first, second);
    const std::int32_t hi = std::max(first, second);
    if (samples.empty() || lo < 0 || static_cast<std::size_t>(hi) >= samples.size())
        return;
    float maxLoad = samples[static_cast<std::size_t>(lo)]->m_l;
    float minLoad = maxLoad;
    float maxDistance = samples[static_cast<std::size_t>(lo)]->m_fd;
    float minDistance = maxDistance;
    // All four start at the first sample of the range; the strict comparisons below keep the first
    // of equal extremes.
    largestLoad = smallestLoad = largestDistance = smallestDistance = lo;
    // Summed in double, so that adding many floats does not lose the small ones.
    double sum = 0.0;
    for (std::int32_t i = lo; i <= hi; ++i) {
        const StreamMessage& sample = *samples[static_cast<std::size_t>(i)];
        if (sample.m_l > maxLoad)
            maxLoad = sample.m_l, largestLoad = i;
        if (sample.m_l < minLoad)
            minLoad = sample.m_l, smallestLoad = i;
        if (sample.m_fd > maxDistance)
            maxDistance = sample.m_fd, largestDistance = i;
        if (sample.m_fd < minDistance)
            minDistance = sample.m_fd, smallestDistance = i;
        sum += sample.m_l;
    }
    // Both ends count: samples 2 to 5 are divided by 4.
    meanLoad = sum / (hi - lo + 1);
}

// ---- Signs ----

double XAxisSign(std::int32_t graphKind, std::int32_t direction) {
    // Any direction but -1 gives 1.0 without a look at the kind; the 0.0 for an unknown kind
    // appears only with direction -1.
    if (direction != -1)
        return 1.0;
    // The kinds whose x is a signed distance. Kind 7 has distance on x too, but KindPoint leaves
    // it unsigned.
    if (graphKind == 2 || graphKind == 3)
        return -1.0;
    return graphKind >= 0 && graphKind <= 7 ? 1.0 : 0.0;
}

double YAxisSign(std::int32_t graphKind, std::int32_t direction) {
    if (direction != -1)
        return 1.0;
    // Kinds 0 to 5 show load, distance, stress or strain on y and turn with the direction; the
    // mass of kinds 6 and 7 does not.
    if (graphKind >= 0 && graphKind <= 5)
        return -1.0;
    return graphKind == 6 || graphKind == 7 ? 1.0 : 0.0;
}

// Mode 0 asks for the x axis and mode 1 for the y axis; any other mode gives 0.0, which no known
// axis has.
double AxisSignForGraphKind(std::int32_t graphKind, std::int32_t direction, std::int32_t mode) {
    if (mode == 0)
        return XAxisSign(graphKind, direction);
    if (mode == 1)
        return YAxisSign(graphKind, direction);
    return 0.0;
}

// ---- Geometry and text ----

bool ClipLineToRectangle(const CurveRectangle& rectangle, double slope, const SeriesPoint& point, SeriesPoint& first,
                         SeriesPoint& second) {
    // (left, bottom) is the corner with the smaller coordinates, so y grows upwards from there.
    const double x0 = rectangle.left;
    const double y0 = rectangle.bottom;
    const double x1 = x0 + rectangle.width;
    const double y1 = y0 + rectangle.height;
    // A nearly level line would divide by the slope further down. It runs the full width at the
    // point's own y, and a line lying on the upper or lower edge still counts.
    if (std::fabs(slope) < 1e-18) {
        if (point.y < y0 || point.y > y1)
            return false;
        first = {x0, point.y};
        second = {x1, point.y};
        return true;
    }
    // The same for a nearly upright line; an infinite slope lands here too, as its reciprocal is
    // 0.
    if (std::fabs(1.0 / slope) < 1e-18) {
        if (point.x < x0 || point.x > x1)
            return false;
        first = {point.x, y0};
        second = {point.x, y1};
        return true;
    }
    // From here the line is y = slope * x + intercept, and it is cut with all four edges extended
    // without end; the tests below keep the cuts that lie on the rectangle.
    const double intercept = point.y - slope * point.x;
    const SeriesPoint bottom{(y0 - intercept) / slope, y0};
    const SeriesPoint top{(y1 - intercept) / slope, y1};
    const SeriesPoint left{x0, intercept + slope * x0};
    const SeriesPoint right{x1, intercept + slope * x1};
    const auto onHorizontal = [x0, x1](const SeriesPoint& p) { return p.x > x0 && p.x < x1; };
    const auto onVertical = [y0, y1](const SeriesPoint& p) { return p.y > y0 && p.y < y1; };
    // The second order is the first one reversed, so when two edges are cut each search stops at a
    // different one. In the unit square y = x + 0.5 cuts the top at (0.5, 1) and the left at (0,
    // 0.5): the top comes first, so `first` is not always the left end.
    const struct {
        const SeriesPoint* point;
        bool inside;
    } firstOrder[] = {{&bottom, onHorizontal(bottom)},
                      {&top, onHorizontal(top)},
                      {&left, onVertical(left)},
                      {&right, onVertical(right)}},
      secondOrder[] = {{&right, onVertical(right)},
                       {&left, onVertical(left)},
                       {&top, onHorizontal(top)},
                       {&bottom, onHorizontal(bottom)}};
    const auto pick = [](const auto& order, SeriesPoint& out) {
        for (const auto& candidate : order)
            if (candidate.inside) {
                out = *candidate.point;
                return true;
            }
        return false;
    };
    SeriesPoint from;
    SeriesPoint to;
    if (!pick(firstOrder, from) || !pick(secondOrder, to))
        return false;
    // Written only once both ends are found, so a line that misses the rectangle leaves the
    // caller's points alone.
    first = from;
    second = to;
    return true;
}

bool ReplaceFirstNoCase(std::wstring& text, const std::wstring& pattern, const std::wstring& replacement) {
    std::wstring upperText = text;
    std::wstring upperPattern = pattern;
    // Each unit is replaced by one unit, so the copies keep their lengths and a position found in
    // them fits the original text.
    std::transform(upperText.begin(), upperText.end(), upperText.begin(), UpperCaseUnit);
    std::transform(upperPattern.begin(), upperPattern.end(), upperPattern.begin(), UpperCaseUnit);
    const std::size_t found = upperText.find(upperPattern);
    if (found == std::wstring::npos)
        return false;
    // The change is made in the original, so the rest of the text keeps its case: in "Max LOAD",
    // the pattern "load" is found at 4 and four characters are replaced. An empty pattern matches
    // at 0 and puts the replacement in front.
    text.replace(found, pattern.size(), replacement);
    return true;
}

// ---- The run's own ----

void KvRun::valuesAtIndex(std::int32_t graphKind, double index, double& x, double& y) const {
    double third = 0.0;
    if (RunValuesAtIndex(m_runId, m_samples, graphKind, index, x, y, third))
        return;
    // On failure the outputs hold kUnset, which is turned into zeros here; a caller cannot tell a
    // failure from a point at the origin.
    x = 0.0;
    y = 0.0;
}

bool KvRun::seriesRange(std::int32_t graphKind, double& minimum, double& maximum) const {
    // Passes the false on with both outputs as the caller had them, unlike valuesAtIndex, which
    // writes zeros.
    return RunSeriesRange(m_runId, m_samples, graphKind, minimum, maximum);
}
