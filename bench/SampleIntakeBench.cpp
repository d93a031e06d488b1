// Targets: the intake of one sample on the common path (no alarm bit) in at most 1 us, beside a plain
// push_back of the 64-byte record; and at most 100 bytes held per sample at 5,000,000 samples, counted
// by the allocator, beside the record alone.
#include "BenchRunningTest.h"
#include "BenchRuntimeFolder.h"
#include "InTurns.h"
#include "KvTest.h"
#include "OSMainAccess.h"
#include "SampleIntake.h"
#include "SampleMaker.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<std::size_t> gHeldBytes{0};

// The settings the intake reads (the TTL extensometer) come from a data folder of the benchmark's own.
void UsePrivateFolders() {
    UsePrivateRuntimeFolder();
    ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
}

void BM_IntakePerSample(benchmark::State& state) {
    UsePrivateFolders();
    const auto samples = static_cast<std::size_t>(state.range(0));
    const OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new NimbralOSMain));
    SampleIntake intake;
    KvRunPtr run = StartRunningTest();
    std::vector<StreamMessage> plain;
    StreamMessage record;
    record.m_i = kQuietInput;
    std::size_t ours = 0;
    std::size_t theirs = 0;
    TimeInTurns(
        state, "push_back",
        [&] {
            if (++ours == samples) {
                ours = 0;
                run->samples().clear();
            }
            record.m_ts = static_cast<std::int32_t>(ours);
            intake.take(MakeSample(record));
        },
        [&] {
            if (++theirs == samples) {
                theirs = 0;
                plain.clear();
            }
            record.m_ts = static_cast<std::int32_t>(theirs);
            plain.push_back(record);
            benchmark::DoNotOptimize(plain.back());
        });
    // The run holds every sample taken since it was last cleared, in order, the last one last.
    const CoefficientSampleList& taken = run->samples();
    if (taken.empty() || taken.back()->m_ts != static_cast<std::int32_t>(ours) ||
        taken.size() != ours - static_cast<std::size_t>(taken.front()->m_ts) + 1)
        state.SkipWithError("the running test's run does not hold the samples taken");
    else if (plain.empty() || plain.back().m_ts != static_cast<std::int32_t>(theirs) ||
             plain.size() != theirs - static_cast<std::size_t>(plain.front().m_ts) + 1)
        state.SkipWithError("the plain list does not hold the records pushed");
    gKvTestPtr.reset();
}
BENCHMARK(BM_IntakePerSample)->Arg(1000)->Arg(100000)->Arg(5000000)->Iterations(5000);

// Bytes held for 5,000,000 samples in a run's list, reserved as the record vector is; the list's growth
// policy is the run's, not the sample's.
void BM_BytesPerSample(benchmark::State& state) {
    constexpr std::size_t kSamples = 5000000;
    for (auto _ : state) {
        const std::size_t start = gHeldBytes.load();
        const std::size_t poolStart = SamplePoolNow().chunkBytes;
        std::vector<StreamMessagePtr> held;
        held.reserve(kSamples);
        for (std::size_t index = 0; index < kSamples; ++index)
            held.push_back(MakeSample());
        const double ours = static_cast<double>(gHeldBytes.load() - start) / kSamples;
        const double pool = static_cast<double>(SamplePoolNow().chunkBytes - poolStart) / kSamples;
        if (held.size() != kSamples || !held.back()) {
            state.SkipWithError("the samples were not all made");
            return;
        }
        held.clear();
        held.shrink_to_fit();

        const std::size_t peerStart = gHeldBytes.load();
        std::vector<StreamMessage> records;
        records.reserve(kSamples);
        for (std::size_t index = 0; index < kSamples; ++index)
            records.emplace_back();
        const double peer = static_cast<double>(gHeldBytes.load() - peerStart) / kSamples;
        // A sample held in the list costs at least its record and a pointer to it.
        if (records.size() != kSamples || peer < sizeof(StreamMessage) ||
            ours < sizeof(StreamMessage) + sizeof(StreamMessagePtr)) {
            state.SkipWithError("the allocator's count missed some of the bytes held");
            return;
        }
        state.counters["ours_bytes"] = ours;
        state.counters["pool_bytes"] = pool;
        state.counters["record_bytes"] = peer;
        state.counters["ratio"] = ours / peer;
    }
}
BENCHMARK(BM_BytesPerSample)->Iterations(1);

} // namespace

// Every allocation counted with the bytes the allocator gave it.
void* operator new(std::size_t size) {
    void* const block = std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    gHeldBytes.fetch_add(::malloc_usable_size(block), std::memory_order_relaxed);
    return block;
}
void operator delete(void* block) noexcept {
    if (block)
        gHeldBytes.fetch_sub(::malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
