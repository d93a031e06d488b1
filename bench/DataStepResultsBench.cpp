// Goals: the run-end results of a data step holding 50 results over a 1M-sample run in at most 100 ms
// with the run's series kept and 200 ms on a new run (cold), their evaluation order worked out afresh as
// at every run end; growth from 1e4 to 1e6 samples with an exponent of at most 1.1. The peer copies the
// sample list once and reads every sample's load once, the least any computation over the run does.
// Checked: the free lengths and initial tensions are those of the run's shape.
#include "KvCountDiscoveredCoefficient.h"
#include "KvDataStep.h"
#include "KvDurationDiscoveredCoefficient.h"
#include "KvFreeLengthDiscoveredCoefficient.h"
#include "KvInitialTensionDiscoveredCoefficient.h"
#include "KvScope.h"
#include "KvSolidLengthDiscoveredCoefficient.h"
#include "KvSpringConstantDiscoveredCoefficient.h"
#include "KvSpringRateDiscoveredCoefficient.h"
#include "KvTest.h"
#include "RunResultsBenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kResults = 50;

KvCoefficientPtr ResultOfKind(int n) {
    switch (n % 7) {
    case 0:
        return MakeCounted<KvFreeLengthDiscoveredCoefficient>();
    case 1:
        return MakeCounted<KvSolidLengthDiscoveredCoefficient>();
    case 2: {
        // The tension is read 30 mm into the second step.
        const KvCoefficientPtr tension = MakeCounted<KvInitialTensionDiscoveredCoefficient>();
        tension->getScope(1)->setNextOffset(
            MakeCounted<CoefficientField>(L"Ofs1", L"30", 1, ZendalDataNumber4(6), 2, 0));
        tension->getScope(1)->setStepNo(2);
        return tension;
    }
    case 3:
        return MakeCounted<KvSpringRateDiscoveredCoefficient>();
    case 4:
        return MakeCounted<KvSpringConstantDiscoveredCoefficient>();
    case 5:
        return MakeCounted<KvCountDiscoveredCoefficient>();
    default:
        return MakeCounted<KvDurationDiscoveredCoefficient>();
    }
}

// The current test with a data step of kResults results.
SmartCountedPtr<KvDataStep> SpringTest() {
    gKvTestPtr = KvTestPtr(new KvTest);
    const auto dataStep = SmartCountedPtr<KvDataStep>(new KvDataStep);
    gKvTestPtr->steps().push_back(dataStep);
    for (int n = 0; n < kResults; ++n) {
        const KvCoefficientPtr result = ResultOfKind(n);
        result->setLabel(L"R" + std::to_wstring(n));
        dataStep->dataCoefficients()->push_back(result);
    }
    return dataStep;
}

// A new run of the test over the samples: nothing of it is built yet.
KvRunPtr FreshRun(const std::vector<StreamMessagePtr>& samples) {
    gKvTestPtr->runs().clear();
    const KvRunPtr run(new KvRun);
    run->samples() = samples;
    gKvTestPtr->runs().push_back(run);
    return run;
}

// Milliseconds per run end over `rounds` rounds; cold: each round on a new run of the same samples (its
// series, kept columns and indexes built inside the timing, as at a real run end), else again on one run.
double RunEndMs(const std::vector<StreamMessagePtr>& samples, bool cold, int rounds) {
    using Clock = std::chrono::steady_clock;
    KvRunPtr run = FreshRun(samples);
    gKvTestPtr->computeRunResults(run, false);
    Clock::duration total{};
    for (int round = 0; round < rounds; ++round) {
        if (cold)
            run = FreshRun(samples);
        const Clock::time_point start = Clock::now();
        gKvTestPtr->computeRunResults(run, false);
        total += Clock::now() - start;
    }
    return std::chrono::duration<double, std::milli>(total).count() / rounds;
}

// Args: samples, cold (0 or 1), falling distance (0 or 1). Ours and the copy-and-scan peer, in
// milliseconds per run end.
void BM_DataStepRunEndResults(benchmark::State& state) {
    const ResultsBenchSession session;
    SpringTest();
    const bool falling = state.range(2) != 0;
    const std::vector<StreamMessagePtr> samples = SpringRun(static_cast<std::int32_t>(state.range(0)), falling);
    const bool cold = state.range(1) != 0;
    std::vector<StreamMessagePtr> copy;
    double oursMs = 0.0;
    double peerMs = 0.0;
    for (auto _ : state) {
        oursMs += RunEndMs(samples, cold, 1);
        const auto start = std::chrono::steady_clock::now();
        CopyAndScan(*gKvTestPtr->runs().front(), copy);
        peerMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursMs / rounds;
    state.counters["copy_and_scan_ms"] = peerMs / rounds;
    state.counters["ratio"] = oursMs / peerMs;
    state.counters["results"] = static_cast<double>(gKvTestPtr->runs().front()->coefficients().size());
    if (const char* const wrong = SpringResultsError(*gKvTestPtr->runs().front()))
        state.SkipWithError(wrong);
    state.SetLabel(std::string(cold ? "cold" : "kept") + (falling ? ", falling" : ""));
    gKvTestPtr.reset();
}
BENCHMARK(BM_DataStepRunEndResults)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}, {0}})
    ->Args({1000000, 0, 1})
    ->Args({1000000, 1, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The growth exponent of a kept run end from 1e4 to 1e6 samples (goal <= 1.1), both sizes in one run.
void BM_DataStepRunEndGrowth(benchmark::State& state) {
    const ResultsBenchSession session;
    SpringTest();
    const std::vector<StreamMessagePtr> small = SpringRun(10000);
    const std::vector<StreamMessagePtr> large = SpringRun(1000000);
    double smallMs = 0.0;
    double largeMs = 0.0;
    for (auto _ : state) {
        smallMs += RunEndMs(small, false, 20);
        largeMs += RunEndMs(large, false, 1);
    }
    state.counters["ms_1e4"] = smallMs / static_cast<double>(state.iterations());
    state.counters["ms_1e6"] = largeMs / static_cast<double>(state.iterations());
    state.counters["exponent"] = std::log(largeMs / smallMs) / std::log(100.0);
    if (const char* const wrong = SpringResultsError(*gKvTestPtr->runs().front()))
        state.SkipWithError(wrong);
    gKvTestPtr.reset();
}
BENCHMARK(BM_DataStepRunEndGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
