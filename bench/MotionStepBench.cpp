// Goal: a pull-to-break step with every coefficient defined handles a sample in at most 1 µs
// ("ns_per_sample"), over 10^6 samples of a running step. The peer is a step that tests the same bits
// against settings it holds as plain flags: the floor of the work.
//
// The same for the other steps that run while samples stream in (BM_StepPerSample): the hold, the motion
// to a load, to a distance and to an input line, the hold until an input line, the calc and export
// steps, the push to home, the pause, the operator's answer (an ask step awaiting it) and the output
// step, at most 1 us of GUI time a sample at 2,000 samples a second. Neither side may end.
#include "BenchRuntimeFolder.h"
#include "InTurns.h"
#include "InputLineSettingsManager.h"
#include "KvAskStep.h"
#include "KvCalcStep.h"
#include "KvExportStep.h"
#include "KvHoldIOLoadStep.h"
#include "KvHoldLoadStep.h"
#include "KvOutputStep.h"
#include "KvPauseStep.h"
#include "KvPullToBreakStep.h"
#include "KvPullToDistanceStep.h"
#include "KvPullToIOStep.h"
#include "KvPullToLoadStep.h"
#include "KvPushToHomeStep.h"
#include "KvRunStatus.h"
#include "KvTest.h"
#include "OSMainAccess.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kSamples = 1000000;

// The statuses of a running step, `cycle` over and over.
template <std::size_t N> std::vector<std::int32_t> RunningStatuses(const std::int32_t (&cycle)[N]) {
    std::vector<std::int32_t> statuses(kSamples);
    for (std::size_t i = 0; i < kSamples; ++i)
        statuses[i] = cycle[i % N];
    return statuses;
}

// The bits of a running pull: none that ends it, some unlogged, the other direction's limits.
constexpr std::int32_t kPullCycle[] = {0, 0x2, 0x42, 0x102, 0x0, 0x1, 0x2, 0x40};
// Bits no step of BM_StepPerSample ends on: mostly unlogged samples, some logged ones.
constexpr std::int32_t kRunningCycle[] = {0, 0x2, 0x2, 0x1, 0x0, 0x2, 0x4, 0x2};

class FlagStep : public KvTestStep {
public:
    void handleNotify(std::int32_t status, std::int32_t io) override {
        if ((status & 0x800) && breakPercent)
            ++ended;
        else if ((status & 0x400) && minBreak)
            ++ended;
        else if ((status & 0x80) && loadLimit)
            ++ended;
        else if ((status & 0x200) && distanceLimit)
            ++ended;
        else if ((io & 0x1) && inputLine)
            ++ended;
    }
    bool breakPercent = true;
    bool minBreak = true;
    bool loadLimit = true;
    bool distanceLimit = true;
    bool inputLine = true;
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
    const std::vector<std::int32_t> statuses = RunningStatuses(kPullCycle);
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

using Settings = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

struct StepCase {
    const char* name;
    std::function<std::unique_ptr<KvTestStep>()> make;
    Settings settings;
    bool startsItself; // else started as the engine starts a step that runs on
};

const Settings kWatches = {
    {L"CoefBreakPercent", L"50"}, {L"CoefMinBreak", L"10"}, {L"CoefBreakAfterDrop", L"5"}};

Settings With(Settings more) {
    Settings all = kWatches;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

const StepCase kSteps[] = {
    {"hold", [] { return std::make_unique<KvHoldLoadStep>(); },
     With({{L"CoefDuration", L"36000"}, {L"CoefTravelLimit", L"30"}}), true},
    {"load motion", [] { return std::make_unique<KvPullToLoadStep>(); },
     With({{L"CoefTargetLoad", L"500"}, {L"CoefSpeed", L"20"}, {L"CoefDistanceLimit", L"30"}}), true},
    {"distance motion", [] { return std::make_unique<KvPullToDistanceStep>(); },
     With({{L"CoefTargetDistance", L"30"}, {L"CoefSpeed", L"20"}, {L"CoefLoadLimit", L"500"}}), true},
    {"input line motion", [] { return std::make_unique<KvPullToIOStep>(); },
     With({{L"CoefInputLine", L"InputLine3"},
           {L"CoefIOState", L"OutputActiveHigh"},
           {L"CoefSpeed", L"20"},
           {L"CoefDistanceLimit", L"30"},
           {L"CoefLoadLimit", L"500"}}),
     true},
    {"input line hold", [] { return std::make_unique<KvHoldIOLoadStep>(); },
     With({{L"CoefInputLine", L"InputLine3"}, {L"CoefIOState", L"OutputActiveHigh"}}), true},
    {"calc", [] { return std::make_unique<KvCalcStep>(); }, {}, false},
    {"export", [] { return std::make_unique<KvExportStep>(); }, {}, false},
    {"push to home", [] { return std::make_unique<KvPushToHomeStep>(); },
     {{L"CoefSpeed", L"20"}, {L"CoefLoadLimit", L"500"}}, false},
    {"pause", [] { return std::make_unique<KvPauseStep>(); }, {}, true},
    {"operator answer", [] { return std::make_unique<KvAskStep>(); }, {}, false},
    {"output", [] { return std::make_unique<KvOutputStep>(); }, {}, false},
};

// Arg: the step's index in kSteps.
void BM_StepPerSample(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
    const OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new NimbralOSMain));
    // Line 3 an input, for the steps that wait on it.
    InputLineSettingsManager::instance()
        .firstRecord("InputLineSettings")
        ->setFieldText(ZendalDataGuid(L"IOType3"), L"IOInput");
    const StepCase& test = kSteps[state.range(0)];
    state.SetLabel(test.name);
    const std::unique_ptr<KvTestStep> step = test.make();
    step->setStepNo(2);
    for (const auto& [key, text] : test.settings) {
        const KvCoefficientPtr coefficient = step->findCoefficient(ZendalDataGuid(key));
        if (!coefficient) {
            state.SkipWithError("the step has no such setting");
            return;
        }
        coefficient->setValueText(text);
    }
    if (test.startsItself) {
        KvRunStatus status;
        step->doRunAction(status);
    } else {
        step->m_started = true;
    }
    if (!step->m_started || step->m_done || step->m_failed) {
        state.SkipWithError("the step did not start");
        return;
    }
    FlagStep peer;
    const std::vector<std::int32_t> statuses = RunningStatuses(kRunningCycle);
    const double ours = TimeInTurns<1>(
        state, "flag_step",
        [&] {
            for (const std::int32_t s : statuses)
                step->handleNotify(s, 0);
        },
        [&] {
            for (const std::int32_t s : statuses)
                peer.handleNotify(s, 0);
        });
    // Neither side ends: the step is still running, as the peer found nothing to end on.
    const bool same = step->m_started && !step->m_done && !step->m_failed && peer.ended == 0;
    if (!same)
        state.SkipWithError("a sample ended the step");
    state.counters["ns_per_sample"] = ours / static_cast<double>(kSamples);
    state.counters["within_1us"] = ours / static_cast<double>(kSamples) <= 1000.0 ? 1 : 0;
    state.counters["still_running"] = same ? 1 : 0;
}
BENCHMARK(BM_StepPerSample)
    ->DenseRange(0, static_cast<int>(std::size(kSteps)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

} // namespace
