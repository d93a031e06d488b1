// The demonstration stage's emulation at its highest streaming rate, 1,000 samples a second: the stream
// loop's turn once a millisecond, with the controller moving at 10 mm/s, over 10 s of stage time on a
// clock the benchmark advances. The samples go to a sink that counts them (the pipe is the stream
// pipe's own benchmark).
//
// Goal: under 10% of a core ("share_of_core", the thread's CPU time over the stage time). The peer makes
// the same count of samples in a bare loop and hands them to the same sink: the floor of the work.
#include "BenchRuntimeFolder.h"
#include "CommandQueue.h"
#include "ControllerCommand.h"
#include "DemoStageLcg.h"
#include "DemoStageLog.h"
#include "DemoStageSettings.h"
#include "GuardedController.h"
#include "MonotonicClock.h"
#include "SampleSink.h"
#include "StreamLoop.h"
#include "StreamMessage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

class BenchClock : public Vantrel::Platform::TickSource {
public:
    std::uint32_t milliseconds() const override { return m_now; }
    std::uint32_t m_now{100000};
};

class QuietLog : public DemoStageLog {
public:
    void write(std::string_view) override {}
};

class CountingSink : public SampleSink {
public:
    void send(const StreamMessage& sample) override {
        ++m_count;
        m_last = sample.m_d;
    }
    std::int64_t m_count = 0;
    float m_last = 0;
};

// The CPU time of this thread, so that other programs on the machine do not count.
double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_StageEmulationAtHighestRate(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
    const std::filesystem::path profiles =
        std::filesystem::path(std::getenv("VANTREL_RUNTIME_DIR")) / "stage";
    std::filesystem::create_directories(profiles);
    constexpr std::uint32_t kStageMs = 10000;
    BenchClock clock;
    DemoStageLcg random;
    QuietLog log;
    GuardedController controller(
        DemoStageEnvironment{clock, random, log, DemoStageSettings::kFileName, profiles});
    CommandQueue queue;
    CountingSink ours;
    CountingSink peer;
    StreamLoop loop(controller, queue, ours, clock);
    queue.append(ControllerCommand::make(1010, 1000));  // the highest rate
    queue.append(ControllerCommand::make(1005, 1, 10)); // moving at 10 mm/s
    for (int i = 0; i < 3; ++i)
        loop.turn(clock.m_now += 1); // the commands run
    double oursSeconds = 0.0;
    double peerSeconds = 0.0;
    std::int64_t oursBefore = 0;
    std::int64_t oursSamples = 0;
    std::uint32_t stageMs = 0;
    for (auto _ : state) {
        oursBefore = ours.m_count;
        const double start = ThreadSeconds();
        for (std::uint32_t ms = 0; ms < kStageMs; ++ms)
            loop.turn(clock.m_now += 1);
        const double middle = ThreadSeconds();
        const std::int64_t made = ours.m_count - oursBefore;
        StreamMessage sample;
        SampleSink& peerSink = peer; // through the same call as the loop's
        benchmark::DoNotOptimize(&peerSink);
        for (std::int64_t i = 0; i < made; ++i) {
            sample.m_ts = static_cast<std::int32_t>(i);
            sample.m_d = 0.01f * static_cast<float>(i);
            sample.m_l = 0.5f * sample.m_d;
            benchmark::DoNotOptimize(sample);
            peerSink.send(sample);
        }
        peerSeconds += ThreadSeconds() - middle;
        oursSeconds += middle - start;
        oursSamples += made;
        stageMs += kStageMs;
    }
    // One sample a millisecond of stage time, as many as the peer made, and the crosshead moved.
    const bool same = oursSamples == static_cast<std::int64_t>(stageMs) && peer.m_count == oursSamples &&
                      ours.m_last != 0.0f;
    if (!same)
        state.SkipWithError("the stage did not stream one sample a millisecond");
    const double stageSeconds = static_cast<double>(stageMs) / 1000.0;
    state.counters["share_of_core"] = oursSeconds / stageSeconds;
    state.counters["within_10_percent"] = oursSeconds / stageSeconds < 0.10 ? 1 : 0;
    state.counters["ours_ns_per_sample"] = oursSeconds / static_cast<double>(oursSamples) * 1e9;
    state.counters["bare_loop_ns_per_sample"] = peerSeconds / static_cast<double>(oursSamples) * 1e9;
    state.counters["ratio"] = oursSeconds / peerSeconds;
    state.counters["one_sample_a_ms"] = same ? 1 : 0;
}
BENCHMARK(BM_StageEmulationAtHighestRate)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
