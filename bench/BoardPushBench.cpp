// Target: a stream record through the board's callback and out of the queue in at most 1 us on one
// core. The peer makes the same sample and passes it through a deque under a plain mutex.
#include "BoardStreamReceiver.h"
#include "HardwareLog.h"
#include "MonotonicClock.h"
#include "ZendalInstanceSeam.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>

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
        StreamMessagePtr sample(new StreamMessage());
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
        batch.clear();
    }
}
BENCHMARK(BM_PeerMutexDeque);

} // namespace
