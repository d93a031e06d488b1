// Target: a stream record through the board's callback and out of the queue in at most 1 us on one
// core. The peer makes the same sample and passes it through a deque under a plain mutex.
#include "BenchDatingOSMain.h"
#include "BenchRunningTest.h"
#include "BoardStreamReceiver.h"
#include "CurrentTestQueries.h"
#include "FrameTurn.h"
#include "HardwareEmulated.h"
#include "HardwareLog.h"
#include "HardwareManager.h"
#include "KvTest.h"
#include "MonotonicClock.h"
#include "NimbralOSDataServices.h"
#include "OSMainAccess.h"
#include "SampleMaker.h"
#include "SampleStream.h"
#include "StepMakers.h"
#include "SystemBoardClock.h"
#include "ZendalInstanceSeam.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

namespace {

class SilentLog : public HardwareLog {
public:
    void writeText(const std::string&) override {}
};

void UsePrivateFolders() {
    static const bool done = [] {
        char pattern[] = "/tmp/vantrel-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        const std::string folder = made ? made : "/tmp/vantrel-bench";
        ::setenv("VANTREL_RUNTIME_DIR", folder.c_str(), 1);
        ::setenv("VANTREL_DATA_DIR", folder.c_str(), 1);
        return true;
    }();
    (void)done;
}

using Clock = std::chrono::steady_clock;

double Nanoseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::nano>(duration).count();
}

constexpr std::int32_t kPullStepNo = 2;

// The emulated stand over a queue of the benchmark's own.
class QueueStand : public HardwareEmulated {
public:
    explicit QueueStand(SampleQueue& queue) : HardwareEmulated(queue) {}
};

AxisStreamRecord Record(std::int32_t index) {
    AxisStreamRecord record{};
    record.stepNumber = 1;
    record.controllerTimeMs = index;
    record.positionRaw = static_cast<float>(index) * 0.001f;
    record.forceRaw = 2.0f;
    return record;
}

void BM_PushStreamPacketAndDrain(benchmark::State& state) {
    UsePrivateFolders();
    SilentLog log;
    const ZendalInstanceSeam<HardwareLog>::Scoped useLog(&log);
    const Vantrel::Platform::TickSource ticks;
    SampleQueue queue("BoardPushBenchSamples", SampleQueue::kLockTimeoutMs);
    BoardStreamReceiver receiver(queue, ticks);
    std::deque<StreamMessagePtr> batch;
    std::int32_t index = 0;
    for (auto _ : state) {
        receiver.push(Record(++index));
        queue.takeAll(batch);
        benchmark::DoNotOptimize(batch.back()->m_v);
        // Each packet comes out as its one sample.
        if (batch.size() != 1 || batch.back()->m_ts != index) {
            state.SkipWithError("the drain did not take the packet's sample");
            break;
        }
        batch.clear();
    }
}
BENCHMARK(BM_PushStreamPacketAndDrain);

void BM_PeerMutexDeque(benchmark::State& state) {
    std::mutex lock;
    std::deque<StreamMessagePtr> queue;
    std::deque<StreamMessagePtr> batch;
    std::int32_t index = 0;
    for (auto _ : state) {
        const AxisStreamRecord record = Record(++index);
        StreamMessagePtr sample = MakeSample();
        sample->m_ts = record.controllerTimeMs;
        sample->m_wd = record.positionRaw;
        {
            const std::lock_guard<std::mutex> hold(lock);
            queue.push_back(std::move(sample));
        }
        {
            const std::lock_guard<std::mutex> hold(lock);
            while (!queue.empty()) {
                batch.push_back(std::move(queue.front()));
                queue.pop_front();
            }
        }
        benchmark::DoNotOptimize(batch.back()->m_wd);
        if (batch.size() != 1 || batch.back()->m_ts != index) {
            state.SkipWithError("the drain did not take the record's sample");
            break;
        }
        batch.clear();
    }
}
BENCHMARK(BM_PeerMutexDeque);

// The board's stream as the reader thread sees it: payloads of 26 bytes (both extensometers) turned into
// stream records by the library's decoder.
class StreamPayloads {
public:
    // The controller's step number and status in every record, the input bits of a quiet stand.
    const AxisStreamRecord& next(std::int32_t stepNo) {
        std::uint8_t payload[26] = {};
        payload[1] = static_cast<std::uint8_t>(stepNo);
        // 2,000 samples a second: the controller's milliseconds advance every second sample.
        PutBigEndian(payload + 2, static_cast<std::uint32_t>(m_index / 2));
        PutBigEndian(payload + 6, FloatWord(static_cast<float>(m_index) * 0.001f));
        PutBigEndian(payload + 10, FloatWord(10.0f + static_cast<float>(m_index % 100) * 0.1f));
        payload[14] = static_cast<std::uint8_t>(kQuietInput >> 8);
        payload[15] = static_cast<std::uint8_t>(kQuietInput);
        PutBigEndian(payload + 18, FloatWord(1.0f));
        PutBigEndian(payload + 22, FloatWord(2.0f));
        ++m_index;
        m_stream.onStream(payload, sizeof payload);
        return m_stream.record();
    }

private:
    class SilentBoardLog : public Vantrel::Board::BoardLog {
    public:
        void write(std::string_view) override {}
    };
    static std::uint32_t FloatWord(float value) {
        std::uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return word;
    }
    static void PutBigEndian(std::uint8_t* at, std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte)
            at[byte] = static_cast<std::uint8_t>(value >> (24 - 8 * byte));
    }

    Vantrel::Board::SystemBoardClock m_clock;
    SilentBoardLog m_log;
    Vantrel::Board::SampleStream m_stream{m_clock, m_log, [](std::uint8_t) {}};
    std::int64_t m_index = 0;
};

KvTestStepPtr MadeStep(const std::wstring& type, std::int32_t stepNo) {
    for (const StepMakerRow& row : StepMakerTable()) {
        if (row.typeName != type)
            continue;
        const KvTestStepPtr step = row.maker();
        step->setStepNo(stepNo);
        return step;
    }
    std::fprintf(stderr, "no step type %ls\n", type.c_str());
    std::abort();
}

// Pre-test, pull to break (minimum break and break percent set) and a data step, started at the pull as
// after a passed pre-test (its stand checks want a load cell known by its chip, which no stand here has).
KvTestPtr StartTensileTest() {
    const KvTestPtr test = MakeCounted<KvTest>();
    test->setTestFilePath(L"Tests\\Tensile.vnttestdef");
    gKvTestPtr = test;
    test->steps() = {MadeStep(L"KvPreTestStep", 1), MadeStep(L"KvPullToBreakStep", kPullStepNo),
                     MadeStep(L"KvDataStep", 3)};
    test->steps()[0]->findCoefficient(ZendalDataGuid(L"CoefLoadCell"))->setValueText(L"LoadCellAny");
    for (const auto& [key, text] :
         {std::pair{L"CoefMinBreak", L"50"}, {L"CoefBreakPercent", L"50"}, {L"CoefSpeed", L"120"}})
        test->steps()[1]->findCoefficient(ZendalDataGuid(key))->setValueText(text);
    test->startTest();
    test->setRunStepIndex(1);
    return test;
}

// Goal: the whole per-sample path at 2,000 samples a second costs the GUI thread at most 5 us a sample
// ("gui_ns_per_sample"): a frame's board records (decoded and pushed on the reader thread's side,
// "reader_ns_per_sample") drained in one batch into the running test's intake, and the engine's tick
// replaying them into the pull-to-break step.
void BM_WholeSamplePath(benchmark::State& state) {
    UsePrivateFolders();
    constexpr std::int32_t kPerFrame = 2000 / 60 + 1;
    const OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new DatingOSMain));
    // The debug log as the product has it, with no viewer running.
    NimbralOSDataServices services;
    ZendalOSServices* const previous = &ZendalOSServices::installed();
    ZendalOSServices::install(&services);
    CurrentTestQueries::installForProduct();
    SampleQueue queue("BoardPushBenchPath", SampleQueue::kLockTimeoutMs);
    HardwareManager stand(SmartCountedPtr<Hardware>(new QueueStand(queue)));
    const ZendalInstanceSeam<HardwareManager>::Scoped useStand(&stand);
    // A frame as the main loop runs it for the samples: the frame counted, the queue drained into the
    // test's intake, the engine ticked.
    const auto frame = [&stand](KvTest& test) {
        const FrameTurn::Scope turn;
        stand.readChannel(0);
        test.performRunAction();
    };
    const Vantrel::Platform::TickSource ticks;
    BoardStreamReceiver receiver(queue, ticks);
    StreamPayloads payloads;
    const KvTestPtr test = StartTensileTest();
    for (int tick = 0; tick < 100 && test->runStepIndex() != 1; ++tick) {
        receiver.push(payloads.next(1));
        frame(*test);
    }
    if (test->runStepIndex() != 1) {
        const std::string why = "the test did not reach its pull step: at step index " +
                                std::to_string(test->runStepIndex()) +
                                (test->isRunning() ? ", running" : ", stopped");
        state.SkipWithError(why.c_str());
        return;
    }
    double readerNs = 0;
    double guiNs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (std::int32_t index = 0; index < kPerFrame; ++index)
            receiver.push(payloads.next(kPullStepNo));
        const Clock::time_point pushed = Clock::now();
        frame(*test);
        const Clock::time_point ticked = Clock::now();
        readerNs += Nanoseconds(pushed - start);
        guiNs += Nanoseconds(ticked - pushed);
        ++frames;
    }
    const double samples = static_cast<double>(frames) * kPerFrame;
    state.counters["gui_ns_per_sample"] = guiNs / samples;
    state.counters["reader_ns_per_sample"] = readerNs / samples;
    state.counters["within_5us"] = guiNs / samples <= 5000.0 ? 1.0 : 0.0;
    if (test->runStepIndex() != 1)
        state.SkipWithError("the pull step ended during the run");
    test->setRunning(false);
    gKvTestPtr.reset();
    ZendalOSServices::install(previous);
}
BENCHMARK(BM_WholeSamplePath)->Iterations(3000);

} // namespace
