// The break, difference, average, extreme, work and envelope analyses of a run, each beside a peer in
// the same run: the break rate beside the loop that fits every window in turn (the same first window by
// construction), every other analysis beside one plain pass over the same series (the floor).
//
// Goals: at most 100 ms per computation at 1M samples, and the break rate with a window of 100 at least
// 20 times faster than fitting every window at 1M. The run's series is built once and kept while the
// same run is computed again, as its other coefficients would use it.
#include "AverageSuperCoefficient.h"
#include "BreakRateLiteralLoop.h"
#include "BreakSuperCoefficient.h"
#include "CurveAnalysisBenchSupport.h"
#include "DeltaSuperCoefficient.h"
#include "KvTest.h"
#include "LineFit.h"
#include "MinMaxSuperCoefficient.h"
#include "RunAxisSeriesCache.h"
#include "SampleMaker.h"
#include "WorkSuperCoefficient.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// A current test with one selected run: a rise over the first 1% to 1000 N, a long noisy stretch that
// sinks slowly (well short of the drop rate), and a break over the last 5% of the run.
class BreakRun {
public:
    explicit BreakRun(std::int32_t count) {
        gKvTestPtr = KvTestPtr(new KvTest);
        m_run = MakeCounted<KvRun>();
        CoefficientSampleList& list = m_run->samples();
        list.reserve(static_cast<std::size_t>(count));
        std::mt19937 random(1);
        std::normal_distribution<float> noise(0.0f, 0.0005f);
        const std::int32_t top = count / 100;
        const std::int32_t fall = count - count / 20;
        for (std::int32_t i = 0; i < count; ++i) {
            StreamMessagePtr sample = MakeSample(); // pooled, as the program makes them
            sample->m_sn = 1;
            sample->m_ts = i;
            sample->m_fd = static_cast<float>(i) * 0.001f;
            float load = 1000.0f;
            if (i < top)
                load = 1000.0f * static_cast<float>(i) / static_cast<float>(top);
            else if (i < fall)
                load = 1000.0f - 1e-4f * static_cast<float>(i - top) + noise(random);
            else
                load = 500.0f - 10.0f * static_cast<float>(i - fall);
            sample->m_l = load;
            list.push_back(sample);
        }
        m_run->setSelected(1);
        m_run->coefficients() = {Anchor(L"A", 0.0), Anchor(L"B", count - 1.0)};
        gKvTestPtr->runs().push_back(m_run);
        gKvTestPtr->rebuildShownRuns();
    }
    ~BreakRun() {
        RunAxisSeriesCache::instance().clear();
        gKvTestPtr.reset();
    }

    void compute(KvCoefficient& coefficient) const { coefficient.computeResult(m_run->runId(), std::as_const(*m_run).samples()); }
    // The whole run, between the anchors on its first and last sample.
    static void scopeWholeRun(KvCoefficient& coefficient) {
        coefficient.clearScopes();
        coefficient.addScope(AnchoredScope(L"BeginAtFixedOfs", L"A"));
        coefficient.addScope(AnchoredScope(L"EndAtFixedOfs", L"B"));
    }
    const CurveSeries& series() const {
        return *RunAxisSeriesCache::instance().axisSeries(1, std::as_const(*m_run).samples(), 1, {});
    }
    std::int32_t count() const { return static_cast<std::int32_t>(m_run->samples().size()); }

private:
    KvRunPtr m_run;
};

// The run's figures by plain passes over its samples, and where its break begins.
struct RunFigures {
    double minimum = 0.0;
    double maximum = 0.0;
    double mean = 0.0;
    double first = 0.0;
    double last = 0.0;
    // Load over distance by the trapezoid rule, and the distance a sample.
    double work = 0.0;
    double step = 0.0;
    double fall = 0.0;
    // The load on the last sample before the fall, and the first sample past the peak 40% below it.
    double beforeFall = 0.0;
    double fortyBelowPeak = 0.0;
};

RunFigures Reference(const BreakRun& run) {
    const CoefficientSampleList& samples = gKvTestPtr->runs().front()->samples();
    RunFigures figures;
    figures.minimum = figures.maximum = figures.first = samples.front()->m_l;
    figures.last = samples.back()->m_l;
    figures.fall = static_cast<double>(run.count() - run.count() / 20);
    double sum = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double load = samples[i]->m_l;
        figures.minimum = std::min(figures.minimum, load);
        figures.maximum = std::max(figures.maximum, load);
        sum += load;
        if (i > 0)
            figures.work += 0.5 * (load + samples[i - 1]->m_l) * (samples[i]->m_fd - samples[i - 1]->m_fd);
    }
    figures.mean = sum / static_cast<double>(samples.size());
    figures.beforeFall = samples[static_cast<std::size_t>(figures.fall) - 1]->m_l;
    figures.step = samples[1]->m_fd - samples[0]->m_fd;
    const auto peak = std::max_element(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a->m_l < b->m_l; });
    const auto below = std::find_if(peak, samples.end(), [&figures](const auto& sample) { return sample->m_l <= 0.6 * figures.maximum; });
    figures.fortyBelowPeak = static_cast<double>(below - samples.begin());
    return figures;
}

// Null when the value is the expected one to a part in a million, else `wrong`.
const char* Expect(const KvCoefficient& result, double expected, const char* wrong, double relative = 1e-6) {
    const double value = result.valueHolder()->toDouble();
    return std::fabs(value - expected) <= relative * std::max(std::fabs(expected), 1.0) ? nullptr : wrong;
}

// A break rate's result: the load just before the fall, found within a window of it.
const char* BreakRateError(const RunFigures& figures, const KvCoefficient& result, std::int32_t window) {
    const double index = result.getResultIndex();
    if (index < figures.fall - window - 1 || index > figures.fall)
        return "a break by rate is not where the load falls";
    return Expect(result, figures.beforeFall, "a break by rate is not at the load before the fall", 0.01);
}

struct Analysis {
    const char* name;
    std::function<KvCoefficientPtr()> make;
    // Null when the result is the run's, else what is wrong.
    std::function<const char*(const RunFigures&, const KvCoefficient&)> check;
};

KvCoefficientPtr BreakRate(std::int32_t length) {
    KvCoefficientPtr coefficient = MakeCounted<BreakSuperCoefficient>(1, 1, L"BreakRateAlgorithm");
    coefficient->setDropRate(50.0);
    coefficient->setLegLengthSamples(length);
    return coefficient;
}

const Analysis kAnalyses[] = {
    {"break drop",
     [] {
         KvCoefficientPtr coefficient = MakeCounted<BreakSuperCoefficient>(1, 1, L"BreakDropAlgorithm");
         coefficient->setPercentDrop(40.0);
         return coefficient;
     },
     [](const RunFigures& figures, const KvCoefficient& result) {
         // The load falls 40% below its peak between the first sample that far below and the one before.
         const double index = result.getResultIndex();
         if (index < figures.fortyBelowPeak - 1 || index > figures.fortyBelowPeak)
             return "a break by drop is not where the load falls";
         return Expect(result, 0.6 * figures.maximum, "a break by drop is not at 60% of the peak", 1e-4);
     }},
    {"break rate, window 9", [] { return BreakRate(9); },
     [](const RunFigures& figures, const KvCoefficient& result) { return BreakRateError(figures, result, 9); }},
    {"break rate, window 100", [] { return BreakRate(100); },
     [](const RunFigures& figures, const KvCoefficient& result) { return BreakRateError(figures, result, 100); }},
    {"difference", [] { return KvCoefficientPtr(MakeCounted<DeltaSuperCoefficient>(1, 1, L"TbDelta")); },
     [](const RunFigures& figures, const KvCoefficient& result) {
         return Expect(result, figures.last - figures.first, "the difference is not the last load less the first");
     }},
    {"difference over runs",
     [] { return KvCoefficientPtr(MakeCounted<DeltaSuperCoefficient>(1, 1, L"TbDeltaMultiRun")); },
     [](const RunFigures&, const KvCoefficient& result) {
         return Expect(result, 0.0, "the difference over one run is not nothing");
     }},
    {"average", [] { return KvCoefficientPtr(MakeCounted<AverageSuperCoefficient>(1, 1, L"TbMinMaxAvg")); },
     [](const RunFigures& figures, const KvCoefficient& result) {
         return Expect(result, figures.mean, "the average is not the samples' mean load");
     }},
    {"average over runs", [] { return KvCoefficientPtr(MakeCounted<AverageSuperCoefficient>(1, 1, L"TbAvgMultiRun")); },
     [](const RunFigures& figures, const KvCoefficient& result) {
         return Expect(result, figures.mean, "the average over one run is not its samples' mean load");
     }},
    {"envelope", [] { return KvCoefficientPtr(MakeCounted<EnvelopeSuperCoefficient>(1, 1, L"TbEnvelope")); },
     [](const RunFigures& figures, const KvCoefficient& result) {
         return Expect(result, figures.mean, "the envelope's value is not the samples' mean load");
     }},
    {"minimum", [] { return KvCoefficientPtr(MakeCounted<MinMaxSuperCoefficient>(1, 1, true, L"TbMinMax")); },
     [](const RunFigures& figures, const KvCoefficient& result) {
         return Expect(result, figures.minimum, "the minimum is not the smallest load");
     }},
    {"maximum over runs",
     [] { return KvCoefficientPtr(MakeCounted<MinMaxSuperCoefficient>(1, 1, false, L"TbMinMultiRun")); },
     [](const RunFigures& figures, const KvCoefficient& result) {
         return Expect(result, figures.maximum, "the maximum is not the largest load");
     }},
    {"work", [] { return KvCoefficientPtr(MakeCounted<WorkSuperCoefficient>(24, 1)); },
     [](const RunFigures& figures, const KvCoefficient& result) {
         // Summing by sample rather than by trapezoid moves the area by less than two samples' strips
         // of the load's whole span.
         const double strips = 2.0 * figures.step * (figures.maximum - figures.minimum);
         return std::fabs(result.valueHolder()->toDouble() - figures.work) <= strips
                    ? nullptr
                    : "the work is not the area under the load over distance";
     }},
};

// Args: samples, analysis index. Ours and the plain pass in turn, in milliseconds per computation.
void BM_CurveAnalysis(benchmark::State& state) {
    const Program program;
    const BreakRun run(static_cast<std::int32_t>(state.range(0)));
    const Analysis& analysis = kAnalyses[state.range(1)];
    const KvCoefficientPtr coefficient = analysis.make();
    BreakRun::scopeWholeRun(*coefficient);
    run.compute(*coefficient);                    // builds the series once
    benchmark::DoNotOptimize(PlainPass(run.series())); // and the floor's
    TimeBesidePlainPass(
        state, [] {}, [&] { run.compute(*coefficient); }, [&]() -> const CurveSeries& { return run.series(); });
    state.SetLabel(analysis.name);
    state.counters["found"] = coefficient->isValueSet() ? 1 : 0;
    if (const char* const wrong = analysis.check(Reference(run), *coefficient))
        state.SkipWithError(wrong);
}

void AnalysisArguments(benchmark::internal::Benchmark* benchmark) {
    for (const std::int64_t samples : {10000, 100000, 1000000})
        for (std::int64_t analysis = 0; analysis < static_cast<std::int64_t>(std::size(kAnalyses)); ++analysis)
            benchmark->Args({samples, analysis});
    // The break alone to 5M.
    for (std::int64_t analysis = 0; analysis < 3; ++analysis)
        benchmark->Args({5000000, analysis});
}
BENCHMARK(BM_CurveAnalysis)->Apply(AnalysisArguments)->Iterations(3)->Unit(benchmark::kMillisecond);

// Args: samples, window. The break rate beside every window fitted in turn on the same series; both
// find the same window.
void BM_BreakRateAgainstEveryWindow(benchmark::State& state) {
    const Program program;
    const BreakRun run(static_cast<std::int32_t>(state.range(0)));
    const KvCoefficientPtr coefficient = BreakRate(static_cast<std::int32_t>(state.range(1)));
    BreakRun::scopeWholeRun(*coefficient);
    run.compute(*coefficient);
    const CurveSeries& points = run.series();
    const std::int32_t length = static_cast<std::int32_t>(state.range(1));
    // The scope is the whole run: the search starts at the top and stops a window before the end.
    std::int32_t top = 0;
    for (std::int32_t i = 1; i < run.count() - 1; ++i)
        if (points[static_cast<std::size_t>(i)].y > points[static_cast<std::size_t>(top)].y)
            top = i;
    // Both sides the same number of runs, in turn, each figure the mean.
    Clock::duration ours{};
    Clock::duration peer{};
    std::int64_t rounds = 0;
    bool same = true;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        run.compute(*coefficient);
        const Clock::time_point middle = Clock::now();
        const std::int32_t window = LiteralBreakRate(points, top, run.count() - 1, length, 50.0).window;
        peer += Clock::now() - middle;
        ours += middle - start;
        ++rounds;
        same = same && window >= 0 && coefficient->getResultIndex() == window + length / 2;
    }
    if (!same)
        state.SkipWithError("ours and every window fitted break at different windows");
    const double oursMs = std::chrono::duration<double, std::milli>(ours).count() / rounds;
    const double peerMs = std::chrono::duration<double, std::milli>(peer).count() / rounds;
    state.counters["ours_ms"] = oursMs;
    state.counters["every_window_ms"] = peerMs;
    state.counters["speedup"] = peerMs / oursMs;
    state.counters["same_window"] = same ? 1 : 0;
    state.counters["break_index"] = coefficient->getResultIndex();
}
BENCHMARK(BM_BreakRateAgainstEveryWindow)
    ->Args({10000, 100})
    ->Args({100000, 100})
    ->Args({1000000, 100})
    ->Args({1000000, 9})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
