// Goal: the results computation of a 1M-sample run whose data step holds the five spring results and the
// count and duration results in at most 100 ms, with and without keeping the samples. The peer copies the
// sample list once and reads every sample's load once, the least any computation over the run does.
#include "BenchRuntimeFolder.h"
#include "CurrentTestQueries.h"
#include "InTurns.h"
#include "KvCountDiscoveredCoefficient.h"
#include "KvDurationDiscoveredCoefficient.h"
#include "KvFreeLengthDiscoveredCoefficient.h"
#include "KvInitialTensionDiscoveredCoefficient.h"
#include "KvScope.h"
#include "KvSolidLengthDiscoveredCoefficient.h"
#include "KvSpringConstantDiscoveredCoefficient.h"
#include "KvSpringRateDiscoveredCoefficient.h"
#include "KvTest.h"
#include "OSMainAccess.h"
#include "PasswordHash.h"
#include "SampleMaker.h"
#include "StreamMessage.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSecurityManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

class DataStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvDataStep"; }
    std::vector<KvCoefficientPtr>* dataCoefficients() override { return &results; }
    std::vector<KvCoefficientPtr> results;
};

// A spring pulled 0.0001 mm a sample: no load for the first 100,000 samples, then 2 N/mm; step 1 for
// the first half, step 2 for the rest; every sample marked, so the tidying joins the two steps.
std::vector<StreamMessagePtr> SpringRun() {
    std::vector<StreamMessagePtr> samples;
    samples.reserve(1000000);
    for (std::int32_t i = 0; i < 1000000; ++i) {
        StreamMessagePtr sample = MakeSample(); // pooled, as the program makes them
        sample->m_ts = i;
        sample->m_sn = i < 500000 ? 1 : 2;
        sample->m_cc = 1;
        sample->m_d = sample->m_fd = static_cast<float>(i) * 0.0001f;
        sample->m_l = i < 100000 ? 0.0f : static_cast<float>(i - 100000) * 0.0002f + 5.0f;
        samples.push_back(sample);
    }
    return samples;
}

void BM_ComputeRunResults(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
    const OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new NimbralOSMain));
    PasswordHash::setStrength(PasswordHash::Strength::kMinimum);
    ZendalSecurityManager users;
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped useUsers(&users);
    users.setCurrentUser(users.findUser(ZendalDataGuid(L"User1")));
    CurrentTestQueries::installForProduct();

    gKvTestPtr = KvTestPtr(new KvTest);
    const auto dataStep = SmartCountedPtr<DataStep>(new DataStep);
    gKvTestPtr->steps().push_back(dataStep);
    const KvCoefficientPtr tension = MakeCounted<KvInitialTensionDiscoveredCoefficient>();
    tension->getScope(1)->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", L"30", 1, ZendalDataNumber4(6), 2, 0));
    tension->getScope(1)->setStepNo(2);
    dataStep->results = {MakeCounted<KvFreeLengthDiscoveredCoefficient>(), MakeCounted<KvSolidLengthDiscoveredCoefficient>(),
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
        [&] {
            copy = run->samples();
            double sum = 0.0;
            for (const StreamMessagePtr& sample : copy)
                sum += sample->m_l;
            benchmark::DoNotOptimize(sum);
        });
    state.counters["coefficients"] = static_cast<double>(run->coefficients().size());
    gKvTestPtr.reset();
    CoefficientTestContext::install(nullptr);
}
BENCHMARK(BM_ComputeRunResults)->ArgName("keep_samples")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
