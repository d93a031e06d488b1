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

struct Analysis {
    const char* name;
    std::function<KvCoefficientPtr()> make;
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
     }},
    {"break rate, window 9", [] { return BreakRate(9); }},
    {"break rate, window 100", [] { return BreakRate(100); }},
    {"difference", [] { return KvCoefficientPtr(MakeCounted<DeltaSuperCoefficient>(1, 1, L"TbDelta")); }},
    {"difference over runs",
     [] { return KvCoefficientPtr(MakeCounted<DeltaSuperCoefficient>(1, 1, L"TbDeltaMultiRun")); }},
    {"average", [] { return KvCoefficientPtr(MakeCounted<AverageSuperCoefficient>(1, 1, L"TbMinMaxAvg")); }},
    {"average over runs", [] { return KvCoefficientPtr(MakeCounted<AverageSuperCoefficient>(1, 1, L"TbAvgMultiRun")); }},
    {"envelope", [] { return KvCoefficientPtr(MakeCounted<EnvelopeSuperCoefficient>(1, 1, L"TbEnvelope")); }},
    {"minimum", [] { return KvCoefficientPtr(MakeCounted<MinMaxSuperCoefficient>(1, 1, true, L"TbMinMax")); }},
    {"maximum over runs",
     [] { return KvCoefficientPtr(MakeCounted<MinMaxSuperCoefficient>(1, 1, false, L"TbMinMultiRun")); }},
    {"work", [] { return KvCoefficientPtr(MakeCounted<WorkSuperCoefficient>(24, 1)); }},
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
