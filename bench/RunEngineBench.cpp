// Goal: a tick replays only what arrived since the last one, so with 100 new samples a tick, a run of
// 10^6 samples costs within 10 % per tick of a run of 10^3 (ratio at most 1.1), at most 1 µs per
// replayed sample ("ns_per_sample"). The peer is the same tick over the short run.
#include "BenchRuntimeFolder.h"
#include "InTurns.h"
#include "KvTest.h"
#include "OSMainAccess.h"
#include "SampleMaker.h"
#include "StreamMessage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kNewPerTick = 100;

// A step that stays busy and counts what it is told.
class BusyStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvHoldLoadStep"; }
    void handleNotify(std::int32_t status, std::int32_t) override { seen += status; }
    bool doRunAction(KvRunStatus&) override { return true; }
    std::int64_t seen = 0;
};

// A running test whose second step runs over a run of `held` samples, and the 100 samples that come
// in at each tick.
struct RunningTest {
    explicit RunningTest(std::size_t held) : test(new KvTest), step(new BusyStep) {
        for (const wchar_t* type : {L"KvPreTestStep", L"KvDataStep"}) {
            class Named : public KvTestStep {
            public:
                explicit Named(const wchar_t* type) : m_type(type) {}
                std::wstring className() const override { return m_type; }

            private:
                std::wstring m_type;
            };
            test->steps().push_back(KvTestStepPtr(new Named(type)));
        }
        test->steps().insert(test->steps().begin() + 1, step);
        for (std::size_t i = 0; i < test->steps().size(); ++i)
            test->steps()[i]->setStepNo(static_cast<std::int32_t>(i) + 1);
        test->startTest();
        test->setRunStepIndex(1);
        std::vector<StreamMessagePtr>& samples = test->currentRun()->samples();
        samples.reserve(held + kNewPerTick);
        for (std::size_t i = 0; i < held; ++i)
            samples.push_back(sampleOfStep(2, i));
        for (std::size_t i = 0; i < kNewPerTick; ++i)
            arriving.push_back(sampleOfStep(2, held + i));
        // Replayed up to the last held sample, as after the previous tick.
        step->m_replayIndex = static_cast<std::int32_t>(held) - 1;
    }

    static StreamMessagePtr sampleOfStep(std::int32_t stepNo, std::size_t index) {
        StreamMessagePtr sample = MakeSample(); // pooled, as the program makes them
        sample->m_sn = stepNo;
        sample->m_s = static_cast<std::int32_t>(index & 0xF);
        sample->m_ts = static_cast<std::int32_t>(index);
        return sample;
    }

    // The new samples arrive, a tick replays them, and the run goes back to where it was.
    void tick() {
        std::vector<StreamMessagePtr>& samples = test->currentRun()->samples();
        const std::size_t held = samples.size();
        samples.insert(samples.end(), arriving.begin(), arriving.end());
        test->performRunAction();
        samples.resize(held);
        step->m_replayIndex = static_cast<std::int32_t>(held) - 1;
    }

    KvTestPtr test;
    SmartCountedPtr<BusyStep> step;
    std::vector<StreamMessagePtr> arriving;
};

void BM_TickOverLongRun(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
    const OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new NimbralOSMain));
    RunningTest longRun(1000000);
    RunningTest shortRun(1000);
    const double ours = TimeInTurns<100>(
        state, "run_of_1000", [&longRun] { longRun.tick(); }, [&shortRun] { shortRun.tick(); });
    // Each tick examines the last sample again and the new ones.
    state.counters["ns_per_sample"] = ours / static_cast<double>(kNewPerTick + 1);
    if (!longRun.test->isRunning() || !shortRun.test->isRunning())
        state.SkipWithError("the test stopped");
    benchmark::DoNotOptimize(longRun.step->seen + shortRun.step->seen);
}
BENCHMARK(BM_TickOverLongRun)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
