// Goal: a pull-to-break step with every coefficient defined handles a sample in at most 1 µs
// ("ns_per_sample"), over 10^6 samples of a running step. The peer is a step that tests the same bits
// against settings it holds as plain flags: the floor of the work.
#include "BenchRuntimeFolder.h"
#include "InTurns.h"
#include "KvPullToBreakStep.h"
#include "KvRunStatus.h"
#include "KvTest.h"
#include "OSMainAccess.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kSamples = 1000000;

// The bits of a running pull: none that ends it, some unlogged, the other direction's limits.
std::vector<std::int32_t> RunningStatuses() {
    const std::int32_t cycle[] = {0, 0x2, 0x42, 0x102, 0x0, 0x1, 0x2, 0x40};
    std::vector<std::int32_t> statuses(kSamples);
    for (std::size_t i = 0; i < kSamples; ++i)
        statuses[i] = cycle[i % 8];
    return statuses;
}

class FlagStep : public KvTestStep {
public:
    void handleNotify(std::int32_t status, std::int32_t) override {
        if ((status & 0x800) && breakPercent)
            ++ended;
        else if ((status & 0x400) && minBreak)
            ++ended;
        else if ((status & 0x80) && loadLimit)
            ++ended;
        else if ((status & 0x200) && distanceLimit)
            ++ended;
    }
    bool breakPercent = true;
    bool minBreak = true;
    bool loadLimit = true;
    bool distanceLimit = true;
    std::int64_t ended = 0;
};

void BM_PullToBreakNotify(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
    const OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new NimbralOSMain));
    KvPullToBreakStep step;
    step.setStepNo(2);
    for (const auto& [key, text] : {std::pair{L"CoefBreakPercent", L"50"}, {L"CoefMinBreak", L"10"},
                                    {L"CoefBreakAfterDrop", L"5"}, {L"CoefSpeed", L"20"},
                                    {L"CoefDistanceLimit", L"30"}, {L"CoefLoadLimit", L"500"}})
        step.findCoefficient(ZendalDataGuid(key))->setValueText(text);
    KvRunStatus status;
    step.doRunAction(status);
    FlagStep peer;
    const std::vector<std::int32_t> statuses = RunningStatuses();
    const double ours = TimeInTurns<1>(
        state, "flag_step",
        [&] {
            for (const std::int32_t s : statuses)
                step.handleNotify(s, 0);
        },
        [&] {
            for (const std::int32_t s : statuses)
                peer.handleNotify(s, 0);
        });
    state.counters["ns_per_sample"] = ours / static_cast<double>(kSamples);
    if (step.m_done || step.m_failed)
        state.SkipWithError("a sample ended the step");
    benchmark::DoNotOptimize(peer.ended);
}
BENCHMARK(BM_PullToBreakNotify)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
