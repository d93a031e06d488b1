// Goal: the results computation of a 1M-sample run whose data step holds the five spring results and the
// count and duration results in at most 100 ms, with and without keeping the samples. Checked: the free
// length and the initial tension are those of the run's shape. The peer copies the
// sample list once and reads every sample's load once, the least any computation over the run does.
#include "InTurns.h"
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

#include <vector>

namespace {

void BM_ComputeRunResults(benchmark::State& state) {
    const ResultsBenchSession session;

    gKvTestPtr = KvTestPtr(new KvTest);
    // The program's data step: it is what computes the results.
    const auto dataStep = SmartCountedPtr<KvDataStep>(new KvDataStep);
    gKvTestPtr->steps().push_back(dataStep);
    const KvCoefficientPtr tension = MakeCounted<KvInitialTensionDiscoveredCoefficient>();
    tension->getScope(1)->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", L"30", 1, ZendalDataNumber4(6), 2, 0));
    tension->getScope(1)->setStepNo(2);
    *dataStep->dataCoefficients() = {MakeCounted<KvFreeLengthDiscoveredCoefficient>(), MakeCounted<KvSolidLengthDiscoveredCoefficient>(),
                         tension, MakeCounted<KvSpringRateDiscoveredCoefficient>(),
                         MakeCounted<KvSpringConstantDiscoveredCoefficient>(), MakeCounted<KvCountDiscoveredCoefficient>(),
                         MakeCounted<KvDurationDiscoveredCoefficient>()};
    const KvRunPtr run(new KvRun);
    run->samples() = SpringRun();
    gKvTestPtr->runs().push_back(run);
    const bool keepSamples = state.range(0) != 0;

    std::vector<StreamMessagePtr> copy;
    TimeInTurns<1>(
        state, "copy_and_scan", [&] { gKvTestPtr->computeRunResults(run, keepSamples); },
        [&] { CopyAndScan(*run, copy); });
    state.counters["coefficients"] = static_cast<double>(run->coefficients().size());
    if (const char* const wrong = SpringResultsError(*run))
        state.SkipWithError(wrong);
    gKvTestPtr.reset();
}
BENCHMARK(BM_ComputeRunResults)->ArgName("keep_samples")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
