// The point analyses of a tensile run (limit, offset yield on a fitted slope, slope and line
// intersections, envelope), one results pass of twenty coefficients of every kind but the automatic
// slope, and the same pass with it, each beside one plain pass over the run's series (the floor) in the
// same run.
//
// Goals: at most 100 ms per point computation at 1M samples, and at most 100 ms for the whole results
// pass of a 1M-sample run. The pass is timed with the run's series kept (as its other results use them)
// and with them built afresh (as a new run's first pass does), the building being the engine's.
#include "AverageSuperCoefficient.h"
#include "BreakSuperCoefficient.h"
#include "CurveAnalysisBenchSupport.h"
#include "DeltaSuperCoefficient.h"
#include "KvTest.h"
#include "MinMaxSuperCoefficient.h"
#include "PeakValleySuperCoefficient.h"
#include "PointSuperCoefficient.h"
#include "RunAxisSeriesCache.h"
#include "RunCurve.h"
#include "SampleMaker.h"
#include "SlopeSuperCoefficient.h"
#include "WorkSuperCoefficient.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include <utility>

namespace {

// Gauge length 50 mm and area 10 mm² for the stress and strain of every run.
class TensileShape : public RunCurveSources {
public:
    bool hasSampleStep() const override { return true; }
    bool gaugeLength(const RunShapeParameters&, double& length) const override { return length = 50.0, true; }
    bool crossSectionalArea(const RunShapeParameters&, double& area) const override { return area = 10.0, true; }
};

// Stress over strain: elastic (200000) to 0.002 over the first tenth of the run, hardening to 500 at
// 0.016, then a fall to the break; a little noise on the load.
double TensileStress(double strain) {
    if (strain <= 0.002)
        return 200000.0 * strain;
    if (strain <= 0.016)
        return 400.0 + 100.0 / 0.014 * (strain - 0.002);
    return 500.0 - 50000.0 * (strain - 0.016);
}

// A current test with one selected run of `count` samples over strain 0 .. 0.02 (0.01 s a sample), with
// the results "A" and "B" on its first and last sample, the fitted elastic slope "E" and the hardening
// slope "H".
class TensileRun {
public:
    explicit TensileRun(std::int32_t count) {
        gKvTestPtr = KvTestPtr(new KvTest);
        m_run = MakeCounted<KvRun>();
        CoefficientSampleList& list = m_run->samples();
        list.reserve(static_cast<std::size_t>(count));
        std::mt19937 random(3);
        std::normal_distribution<float> noise(0.0f, 0.01f);
        for (std::int32_t i = 0; i < count; ++i) {
            StreamMessagePtr sample = MakeSample();
            const double strain = 0.02 * i / count;
            sample->m_sn = 1;
            sample->m_ts = 10 * i;
            sample->m_fd = static_cast<float>(50.0 * strain);
            sample->m_d = sample->m_fd;
            sample->m_l = static_cast<float>(10.0 * TensileStress(strain)) + noise(random);
            list.push_back(sample);
        }
        m_run->setSelected(1);
        m_run->coefficients() = {Anchor(L"A", 0.0), Anchor(L"B", count - 1.0), Anchor(L"EA", count / 100.0),
                                 Anchor(L"EB", count / 20.0), Anchor(L"HA", count / 5.0), Anchor(L"HB", count / 2.0)};
        gKvTestPtr->runs().push_back(m_run);
        gKvTestPtr->rebuildShownRuns();
        m_run->coefficients().push_back(slope(L"E", L"EA", L"EB"));
        m_run->coefficients().push_back(slope(L"H", L"HA", L"HB"));
    }
    ~TensileRun() {
        RunAxisSeriesCache::instance().clear();
        gKvTestPtr.reset();
    }

    void compute(KvCoefficient& coefficient) const { coefficient.computeResult(m_run->runId(), std::as_const(*m_run).samples()); }
    static void scope(KvCoefficient& coefficient, const wchar_t* first, const wchar_t* last) {
        coefficient.clearScopes();
        coefficient.addScope(AnchoredScope(L"BeginAtFixedOfs", first));
        if (last)
            coefficient.addScope(AnchoredScope(L"EndAtFixedOfs", last));
    }
    const CurveSeries& series() const { return *RunAxisSeriesCache::instance().axisSeries(28, std::as_const(*m_run).samples(), 1, {}); }
    KvRun& run() const { return *m_run; }

private:
    KvCoefficientPtr slope(const wchar_t* label, const wchar_t* first, const wchar_t* last) const {
        KvCoefficientPtr fit = MakeCounted<SlopeSuperCoefficient>(28, 28, L"SlopeFitAlgorithm");
        fit->setLabel(label);
        scope(*fit, first, last);
        compute(*fit);
        return fit;
    }

    KvRunPtr m_run;
};

// A start scope at a bound of a data kind.
KvScopePtr BoundScope(std::int32_t kind, double value) {
    KvScopePtr scope = MakeCounted<KvScope>(L"BeginAtFixedOfs", L"1", 1, 4, 8);
    CoefficientFieldPtr offset = MakeCounted<CoefficientField>(L"Ofs1", L"0", 1, ZendalDataNumber4(6), kind, 0);
    offset->setDouble(value);
    scope->setNextOffset(offset);
    scope->setBoundText(0, L"KbAt");
    return scope;
}

KvCoefficientPtr Point(std::int32_t inputAxis, std::int32_t resultType, const wchar_t* algorithm, std::int32_t boundKind,
                       double boundValue) {
    KvCoefficientPtr point = MakeCounted<PointSuperCoefficient>(inputAxis, resultType, algorithm);
    point->setSlopeId(L"E");
    point->setSlopeId2(L"H");
    point->clearScopes();
    point->addScope(BoundScope(boundKind, boundValue));
    return point;
}

// Corners along the distance with limits around the curve; the last is the one computed.
void AddEnvelope(KvRun& run, std::vector<KvCoefficientPtr>& coefficients, const std::vector<double>& distances) {
    for (const double distance : distances) {
        KvCoefficientPtr corner = Point(2, 1, L"EnvelopeAlgorithm", 2, distance);
        corner->getTolerance(0)->setDouble(-100.0);
        corner->getTolerance(1)->setDouble(6000.0);
        run.coefficients().push_back(corner);
        coefficients.push_back(corner);
    }
}

struct Analysis {
    const char* name;
    std::function<std::vector<KvCoefficientPtr>(KvRun&)> make;
    bool fresh = false; // every series built afresh in each round
};

std::vector<KvCoefficientPtr> One(KvCoefficientPtr coefficient) { return {std::move(coefficient)}; }

// The twenty results of a tensile test's results step: break, peaks, slopes, points, work, averages,
// extremes and differences.
std::vector<KvCoefficientPtr> ResultsStep(KvRun& run) {
    std::vector<KvCoefficientPtr> all;
    const auto whole = [&all](KvCoefficientPtr coefficient, const wchar_t* first = L"A", const wchar_t* last = L"B") {
        TensileRun::scope(*coefficient, first, last);
        all.push_back(std::move(coefficient));
    };
    KvCoefficientPtr drop = MakeCounted<BreakSuperCoefficient>(1, 1, L"BreakDropAlgorithm");
    drop->setPercentDrop(40.0);
    whole(drop);
    KvCoefficientPtr rate = MakeCounted<BreakSuperCoefficient>(1, 1, L"BreakRateAlgorithm");
    rate->setDropRate(50.0);
    rate->setLegLengthSamples(9);
    whole(rate);
    whole(MakeCounted<PeakSuperCoefficient>(1, 1, L"NumberedAlgorithm"));
    whole(MakeCounted<ValleySuperCoefficient>(1, 1, L"NumberedAlgorithm"));
    whole(MakeCounted<SlopeSuperCoefficient>(28, 28, L"SlopeFitAlgorithm"), L"EA", L"EB");
    KvCoefficientPtr tangent = MakeCounted<SlopeSuperCoefficient>(24, 24, L"SlopeTangentAlgorithm");
    tangent->clearScopes();
    tangent->addScope(BoundScope(1, 2000.0));
    tangent->setLegLengthSamples(100);
    all.push_back(tangent);
    whole(MakeCounted<SlopeSuperCoefficient>(24, 24, L"SlopeTwoPointAlgorithm"), L"EA", L"EB");
    all.push_back(Point(1, 2, L"LimitAlgorithm", 1, 3000.0));
    KvCoefficientPtr yield = Point(28, 4, L"OffsetYieldAlgorithm", 1, 0.0);
    yield->setPercentOffsetYield(0.2);
    all.push_back(yield);
    all.push_back(Point(28, 5, L"SlopeIntersection", 4, 300.0));
    all.push_back(Point(28, 4, L"LineIntersection", 4, 0.0));
    // Each corner checks the whole run against all corners again.
    AddEnvelope(run, all, {0.1, 0.9});
    whole(MakeCounted<WorkSuperCoefficient>(24, 1));
    whole(MakeCounted<AverageSuperCoefficient>(1, 1, L"TbMinMaxAvg"), L"HA", L"HB");
    whole(MakeCounted<MinMaxSuperCoefficient>(1, 1, true, L"TbMinMax"));
    whole(MakeCounted<MinMaxSuperCoefficient>(1, 1, false, L"TbMinMax"));
    whole(MakeCounted<DeltaSuperCoefficient>(1, 1, L"TbDelta"));
    whole(MakeCounted<DeltaSuperCoefficient>(1, 2, L"TbDelta"), L"EA", L"HB");
    whole(MakeCounted<AverageSuperCoefficient>(1, 1, L"TbMinMaxAvg"), L"EA", L"EB");
    return all;
}

// The same results with the automatic slope over the whole run.
std::vector<KvCoefficientPtr> ResultsStepWithAutomaticSlope(KvRun& run) {
    std::vector<KvCoefficientPtr> all = ResultsStep(run);
    KvCoefficientPtr automatic = MakeCounted<SlopeSuperCoefficient>(28, 28, L"SlopeAutoAlgorithm");
    TensileRun::scope(*automatic, L"A", L"B");
    all.push_back(std::move(automatic));
    return all;
}

const Analysis kAnalyses[] = {
    {"limit", [](KvRun&) { return One(Point(1, 2, L"LimitAlgorithm", 1, 3000.0)); }},
    {"offset yield on a fit slope",
     [](KvRun&) {
         KvCoefficientPtr yield = Point(28, 4, L"OffsetYieldAlgorithm", 1, 0.0);
         yield->setPercentOffsetYield(0.2);
         return One(yield);
     }},
    {"slope intersection", [](KvRun&) { return One(Point(28, 5, L"SlopeIntersection", 4, 300.0)); }},
    {"line intersection", [](KvRun&) { return One(Point(28, 4, L"LineIntersection", 4, 0.0)); }},
    {"envelope of five corners",
     [](KvRun& run) {
         std::vector<KvCoefficientPtr> corners;
         AddEnvelope(run, corners, {0.05, 0.2, 0.5, 0.8, 0.95});
         return One(corners.back());
     }},
    {"results pass of twenty, series kept", ResultsStep},
    {"results pass of twenty, series built afresh", ResultsStep, true},
    {"results pass with the automatic slope, series kept", ResultsStepWithAutomaticSlope},
    {"results pass with the automatic slope, series built afresh", ResultsStepWithAutomaticSlope, true},
};

// What the tensile curve gives, worked out from its shape (gauge length 50 mm, area 10 mm²): the
// elastic slope 200000 MPa (40000 N/mm), 3000 N at 0.0015 strain (0.075 mm), the 0.2% offset yield where
// that line meets the hardening, 414.815 MPa; the elastic and hardening lines meet at 400 MPa; 4000 N at
// 0.1 mm and at 0.9 mm, 3500 N at 0.95 mm; the peak 5000 N at 0.016; the area under load over distance.
constexpr double kOffsetYield = 200000.0 * 400.0 / (200000.0 - 100.0 / 0.014);

// The load at the run's last sample, and the work to it: the stress integrated over the strain, times
// the area and the gauge length.
double LastLoad(double count) {
    return 10.0 * TensileStress(0.02 * (count - 1.0) / count);
}
double WorkToEnd(double count) {
    const double end = 0.02 * (count - 1.0) / count;
    const double falling = end - 0.016;
    const double stress = 0.4 + 400.0 * 0.014 + 100.0 / 0.014 * 0.014 * 0.014 / 2.0 + 500.0 * falling -
                          50000.0 * falling * falling / 2.0;
    return stress * 10.0 * 50.0;
}

// The value each result must have, in the order they are made; NaN where the shape gives no plain answer
// (the breaks, the valley, the automatic slope: only found or not where they must be).
std::vector<double> ExpectedValues(const Analysis& analysis, double count) {
    const double none = std::nan("");
    const std::string name = analysis.name;
    if (name == "limit")
        return {0.075};
    if (name == "offset yield on a fit slope")
        return {kOffsetYield};
    if (name == "slope intersection")
        return {0.0015};
    if (name == "line intersection")
        return {400.0};
    if (name == "envelope of five corners")
        return {3500.0};
    std::vector<double> pass = {none,   none,   5000.0, none,          200000.0,  40000.0,        40000.0,
                                0.075,  kOffsetYield, 0.0015, 400.0,  4000.0,    4000.0,         WorkToEnd(count),
                                4357.142857, 0.0, 5000.0, LastLoad(count), 0.49, 1200.0};
    if (name.find("automatic") != std::string::npos)
        pass.push_back(none);
    return pass;
}

// Null when every result is found where the shape has one and holds its value to within the noise.
const char* ResultsError(const Analysis& analysis, const std::vector<KvCoefficientPtr>& coefficients,
                         double count) {
    const std::vector<double> expected = ExpectedValues(analysis, count);
    if (expected.size() != coefficients.size())
        return "the analysis made other results than expected";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const KvCoefficient& result = *coefficients[i];
        // The pass's break by a 40% drop and its valley the shape does not have (the load ends at 3001 N,
        // above 60% of its peak, and never rises again); every other result is found.
        const bool mayLack = coefficients.size() > 1 && (i == 0 || i == 3);
        if (!result.isValueSet()) {
            if (mayLack)
                continue;
            return "a result was not found";
        }
        if (std::isnan(expected[i]))
            continue;
        const double value = result.valueHolder()->toDouble();
        if (std::fabs(value - expected[i]) > 2e-3 * std::fabs(expected[i]) + 0.05)
            return "a result is not the value of the run's shape";
    }
    return nullptr;
}

// Args: samples, analysis index. Ours and the plain pass in turn, in milliseconds per computation; the
// last row builds every series afresh in each round.
void BM_PointAnalysis(benchmark::State& state) {
    const Program program;
    TensileShape shape;
    const ZendalInstanceSeam<RunCurveSources>::Scoped useShape{&shape};
    const TensileRun run(static_cast<std::int32_t>(state.range(0)));
    const Analysis& analysis = kAnalyses[state.range(1)];
    const bool fresh = analysis.fresh;
    const std::vector<KvCoefficientPtr> coefficients = analysis.make(run.run());
    for (const KvCoefficientPtr& coefficient : coefficients)
        run.compute(*coefficient);
    benchmark::DoNotOptimize(PlainPass(run.series()));
    TimeBesidePlainPass(
        state,
        [fresh] {
            if (fresh)
                RunAxisSeriesCache::instance().clear();
        },
        [&] {
            for (const KvCoefficientPtr& coefficient : coefficients)
                run.compute(*coefficient);
        },
        [&]() -> const CurveSeries& { return run.series(); });
    std::int64_t found = 0;
    for (const KvCoefficientPtr& coefficient : coefficients)
        found += coefficient->isValueSet() ? 1 : 0;
    state.SetLabel(analysis.name);
    state.counters["found"] = static_cast<double>(found);
    state.counters["coefficients"] = static_cast<double>(coefficients.size());
    if (const char* const wrong = ResultsError(analysis, coefficients, static_cast<double>(state.range(0))))
        state.SkipWithError(wrong);
}

void AnalysisArguments(benchmark::internal::Benchmark* benchmark) {
    const std::int64_t points = static_cast<std::int64_t>(std::size(kAnalyses)) - 4;
    for (const std::int64_t samples : {10000, 100000, 1000000, 5000000})
        for (std::int64_t analysis = 0; analysis < points; ++analysis)
            benchmark->Args({samples, analysis});
    // The pass at three sizes, kept, for its growth; and built afresh at 1M.
    for (const std::int64_t samples : {10000, 100000, 1000000})
        benchmark->Args({samples, points});
    benchmark->Args({1000000, points + 1});
}
BENCHMARK(BM_PointAnalysis)->Apply(AnalysisArguments)->Iterations(3)->Unit(benchmark::kMillisecond);

// The pass with the automatic slope up to 1M samples, where it takes at most 600 ms; the growth of the
// search alone is bench_slope_window's.
void AutomaticSlopeArguments(benchmark::internal::Benchmark* benchmark) {
    const std::int64_t pass = static_cast<std::int64_t>(std::size(kAnalyses)) - 2;
    for (const std::int64_t samples : {10000, 100000, 1000000})
        for (const std::int64_t analysis : {pass, pass + 1})
            benchmark->Args({samples, analysis});
}
void BM_PointAnalysisWithAutomaticSlope(benchmark::State& state) { BM_PointAnalysis(state); }
BENCHMARK(BM_PointAnalysisWithAutomaticSlope)
    ->Apply(AutomaticSlopeArguments)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
