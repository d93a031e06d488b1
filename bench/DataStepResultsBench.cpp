// Goal: the run-end results of a data step holding 50 results over a 1M-sample run in at most 100 ms,
// their evaluation order worked out afresh as at every run end. The peer copies the sample list once and
// reads every sample's load once, the least any computation over the run does.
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

#include <string>
#include <vector>

namespace {

constexpr int kResults = 50;

KvCoefficientPtr ResultOfKind(int n) {
    switch (n % 7) {
    case 0: return MakeCounted<KvFreeLengthDiscoveredCoefficient>();
    case 1: return MakeCounted<KvSolidLengthDiscoveredCoefficient>();
    case 2: {
        // The tension is read 30 mm into the second step.
        const KvCoefficientPtr tension = MakeCounted<KvInitialTensionDiscoveredCoefficient>();
        tension->getScope(1)->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", L"30", 1, ZendalDataNumber4(6), 2, 0));
        tension->getScope(1)->setStepNo(2);
        return tension;
    }
    case 3: return MakeCounted<KvSpringRateDiscoveredCoefficient>();
    case 4: return MakeCounted<KvSpringConstantDiscoveredCoefficient>();
    case 5: return MakeCounted<KvCountDiscoveredCoefficient>();
    default: return MakeCounted<KvDurationDiscoveredCoefficient>();
    }
}

void BM_DataStepRunEndResults(benchmark::State& state) {
    const ResultsBenchSession session;

    gKvTestPtr = KvTestPtr(new KvTest);
    const auto dataStep = SmartCountedPtr<KvDataStep>(new KvDataStep);
    gKvTestPtr->steps().push_back(dataStep);
    for (int n = 0; n < kResults; ++n) {
        const KvCoefficientPtr result = ResultOfKind(n);
        result->setLabel(L"R" + std::to_wstring(n));
        dataStep->dataCoefficients()->push_back(result);
    }
    const KvRunPtr run(new KvRun);
    run->samples() = SpringRun();
    gKvTestPtr->runs().push_back(run);

    std::vector<StreamMessagePtr> copy;
    TimeInTurns<1>(
        state, "copy_and_scan", [&] { gKvTestPtr->computeRunResults(run, false); },
        [&] { CopyAndScan(*run, copy); });
    state.counters["results"] = static_cast<double>(run->coefficients().size());
    gKvTestPtr.reset();
}
BENCHMARK(BM_DataStepRunEndResults)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
