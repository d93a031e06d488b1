// Goal: a shown run holds at most 100 bytes per sample with a graph of every kind, counted by the
// allocator at 1,000,000 samples: the samples, the list grown sample by sample as a running test grows
// it, the graphs with their display points, and the packed fields the series and searches read. Beside
// the 64-byte records alone in a reserved vector. The split: list_bytes the samples and their list
// with the packed fields, which grow with it as the samples arrive (pool_bytes of it the sample blocks),
// columns_bytes what the first read of every field adds to them (nothing, for a run recorded sample by
// sample), graphs_bytes the graphs as filled, thinned_bytes their display points; filled_graphs counts
// the graphs with a point per sample.
#include "BenchRuntimeFolder.h"
#include "Graph.h"
#include "KvTest.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "RunCurve.h"
#include "RunSampleColumns.h"
#include "SampleMaker.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <vector>

namespace {

std::atomic<std::size_t> gHeldBytes{0};

// A sample step with a gauge length and an area, so that the stress and strain graphs fill too.
class ShapedSources : public RunCurveSources {
public:
    bool hasSampleStep() const override { return true; }
    bool gaugeLength(const RunShapeParameters&, double& length) const override {
        length = 50.0;
        return true;
    }
    bool crossSectionalArea(const RunShapeParameters&, double& area) const override {
        area = 12.5;
        return true;
    }
};

void BM_RunBytesPerSampleWithGraphs(benchmark::State& state) {
    constexpr std::int32_t kSamples = 1000000;
    UsePrivateRuntimeFolder();
    ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
    const OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new NimbralOSMain));
    Vantrel::GraphicalObjects::Graph::installRunGraphMaker();
    static const ShapedSources sources;
    RunCurveSources::install(&sources);
    for (auto _ : state) {
        gKvTestPtr = KvTestPtr(new KvTest);
        const std::size_t start = gHeldBytes.load();
        const std::size_t poolStart = SamplePoolNow().chunkBytes;
        KvRunPtr run = MakeCounted<KvRun>();
        gKvTestPtr->runs().push_back(run);
        for (std::int32_t i = 0; i < kSamples; ++i) {
            StreamMessagePtr sample = MakeSample();
            sample->m_sn = 1;
            sample->m_cc = 1;
            sample->m_ts = 10 * i;
            sample->m_fd = static_cast<float>(i) * 1e-4f;
            sample->m_l = static_cast<float>(50.0 * std::sin(i * 1e-5));
            run->addSample(sample);
        }
        const std::size_t listBytes = gHeldBytes.load() - start;
        // Where the rest goes: the packed fields (which the graphs read too), the graphs as filled, their
        // display points once read.
        std::size_t mark = gHeldBytes.load();
        const auto since = [&mark] {
            const std::size_t now = gHeldBytes.load();
            const std::size_t bytes = now - mark;
            mark = now;
            return static_cast<double>(bytes) / kSamples;
        };
        run->sampleColumns(RunSampleColumns::kTime | RunSampleColumns::kLoad | RunSampleColumns::kDistance |
                           RunSampleColumns::kMass);
        const double columnBytes = since();
        for (std::int32_t kind = 0; kind <= 7; ++kind)
            run->addGraph(1, kind);
        const double graphBytes = since();
        double filled = 0.0;
        for (const RunGraphPtr& graph : run->graphs())
            if (const auto* shown = dynamic_cast<const Vantrel::GraphicalObjects::Graph*>(graph.get()))
                filled += shown->points().size() == static_cast<std::size_t>(kSamples) ? 1.0 : 0.0;
        for (const RunGraphPtr& graph : run->graphs())
            if (const auto* shown = dynamic_cast<const Vantrel::GraphicalObjects::Graph*>(graph.get()))
                benchmark::DoNotOptimize(shown->thinnedPoints().size());
        const double thinnedBytes = since();
        const double held = static_cast<double>(gHeldBytes.load() - start);
        const double pool = static_cast<double>(SamplePoolNow().chunkBytes - poolStart);
        // Every kind's graph filled with a point per sample, and the packed load read back as recorded.
        const RunSampleColumns& columns = run->sampleColumns(RunSampleColumns::kLoad);
        if (run->samples().size() != static_cast<std::size_t>(kSamples) || run->graphs().size() != 8 ||
            filled != 8.0) {
            state.SkipWithError("the run does not hold every sample with a filled graph of every kind");
            return;
        }
        if (columns.size() != static_cast<std::size_t>(kSamples) ||
            columns.load()[kSamples - 1] != run->samples().back()->m_l) {
            state.SkipWithError("the packed load is not the samples'");
            return;
        }
        state.counters["ours_bytes"] = held / kSamples;
        state.counters["list_bytes"] = static_cast<double>(listBytes) / kSamples;
        state.counters["pool_bytes"] = pool / kSamples;
        state.counters["graphs"] = static_cast<double>(run->graphs().size());
        state.counters["filled_graphs"] = filled;
        state.counters["graphs_bytes"] = graphBytes;
        state.counters["thinned_bytes"] = thinnedBytes;
        state.counters["columns_bytes"] = columnBytes;
        run.reset();
        gKvTestPtr.reset();

        const std::size_t peerStart = gHeldBytes.load();
        std::vector<StreamMessage> records;
        records.reserve(kSamples);
        for (std::int32_t i = 0; i < kSamples; ++i)
            records.emplace_back();
        const double peer = static_cast<double>(gHeldBytes.load() - peerStart) / kSamples;
        state.counters["record_bytes"] = peer;
        state.counters["ratio"] = held / kSamples / peer;
    }
}
BENCHMARK(BM_RunBytesPerSampleWithGraphs)->Iterations(1)->Unit(benchmark::kMillisecond);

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
