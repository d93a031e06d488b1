// Targets: a frame of the stand poll in which the emulated stand hands 1000 queued samples to a running
// test costs at most 1 us per sample, intake included, beside the intake alone taking the same samples;
// the frame's p50 and p99 and how long the drain holds "StreamMessagesLock" are reported with it.
#include "BenchRunningTest.h"
#include "BenchDatingOSMain.h"
#include "BenchRuntimeFolder.h"
#include "CurrentTestQueries.h"
#include "FramePoll.h"
#include "HardwareEmulated.h"
#include "HardwareManager.h"
#include "KvTest.h"
#include "OSMainAccess.h"
#include "SampleIntake.h"
#include "SampleMaker.h"
#include "SampleQueue.h"
#include "StandChannelPoll.h"
#include "ZendalInstanceSeam.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The poll of a started stand; the emulated stand has no chips to read.
class StartedPoll : public FramePoll {
protected:
    bool standReady() const override { return true; }
    void readBoardChips() override {}
};

// Runtime and data folder of the benchmark's own, with the link supervision off (no board to look for).
void UsePrivateFolders() {
    UsePrivateRuntimeFolder();
    const std::string folder = std::getenv("VANTREL_RUNTIME_DIR");
    ::setenv("VANTREL_DATA_DIR", folder.c_str(), 1);
    std::filesystem::create_directories(folder + "/Settings");
    std::ofstream(folder + "/Settings/Vantrel.ini") << "[Communication]\nDemo=1\n";
}

// The stage's samples of one frame, as its pipe thread queues them.
void QueueFrame(SampleQueue& queue, std::int32_t samples, std::int32_t& timestamp) {
    StreamMessage record;
    record.m_i = kQuietInput;
    for (std::int32_t index = 0; index < samples; ++index) {
        record.m_ts = timestamp++;
        queue.append(MakeSample(record));
    }
}

double Nanoseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::nano>(duration).count();
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[at];
}

void BM_FramePollPerQueuedSample(benchmark::State& state) {
    UsePrivateFolders();
    const auto samples = static_cast<std::int32_t>(state.range(0));
    const OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new DatingOSMain));
    CurrentTestQueries::installForProduct();
    HardwareManager stand(SmartCountedPtr<Hardware>(new HardwareEmulated));
    const ZendalInstanceSeam<HardwareManager>::Scoped useStand(&stand);
    SetStandReadoutDue(true);
    StartedPoll poll;
    // The first frame reads the chip images and sends the load limits; it is not a steady frame.
    poll.run();
    KvRunPtr run = StartRunningTest();
    SampleQueue& queue = SampleQueue::pipeQueue();
    SampleIntake& intake = SampleIntake::instance();
    std::int32_t timestamp = 0;

    std::vector<double> frames;
    std::vector<double> holds;
    double intakeTotal = 0;
    // Each frame's samples must all reach the run, in the order queued.
    const auto tookFrame = [&run, samples](std::int32_t lastTimestamp) {
        const CoefficientSampleList& taken = run->samples();
        return taken.size() == static_cast<std::size_t>(samples) && taken.back()->m_ts == lastTimestamp &&
               taken.front()->m_ts == lastTimestamp - samples + 1;
    };
    for (auto _ : state) {
        QueueFrame(queue, samples, timestamp);
        Clock::time_point start = Clock::now();
        poll.run();
        frames.push_back(Nanoseconds(Clock::now() - start));
        if (!tookFrame(timestamp - 1)) {
            state.SkipWithError("the frame's poll did not hand every queued sample to the run");
            break;
        }
        run->samples().clear();

        // The peer: the intake alone, taking a frame's samples straight from a batch.
        QueueFrame(queue, samples, timestamp);
        std::deque<StreamMessagePtr> batch;
        start = Clock::now();
        queue.takeAll(batch);
        holds.push_back(Nanoseconds(Clock::now() - start));
        start = Clock::now();
        for (const StreamMessagePtr& sample : batch)
            intake.take(sample);
        intakeTotal += Nanoseconds(Clock::now() - start);
        if (!tookFrame(timestamp - 1)) {
            state.SkipWithError("the intake did not hand every sample to the run");
            break;
        }
        run->samples().clear();
    }
    const double perSample = Percentile(frames, 0.5) / samples;
    const double intakePerSample = intakeTotal / static_cast<double>(frames.size()) / samples;
    state.counters["frame_p50_us"] = Percentile(frames, 0.5) / 1000;
    state.counters["frame_p99_us"] = Percentile(frames, 0.99) / 1000;
    state.counters["lock_hold_p50_us"] = Percentile(holds, 0.5) / 1000;
    state.counters["lock_hold_p99_us"] = Percentile(holds, 0.99) / 1000;
    state.counters["ours_ns_per_sample"] = perSample;
    state.counters["intake_ns_per_sample"] = intakePerSample;
    state.counters["ratio"] = perSample / intakePerSample;
    gKvTestPtr.reset();
}
BENCHMARK(BM_FramePollPerQueuedSample)->Arg(1000)->Iterations(2000);

} // namespace
