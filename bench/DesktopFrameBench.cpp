// The standard desktop's per-frame work while the recorded run grows: frames of 100 new samples each on
// runs of 10k, 100k and 1M samples of a demonstration-stage pull (1 kHz, distance rising steadily, the
// load rising to a plateau), with the real graphs of a load-distance and a load-time view.
//
// Goal: the steady frame's cost follows the new samples only, at most 1 us per new sample at every run
// length, beside a peer that appends the same new points to a vector in a bare loop. The first frame
// after the graphs are made catches up and is reported apart.
#include "BenchRuntimeFolder.h"
#include "FormStandardDesktop.h"
#include "Graph.h"
#include "KvRun.h"
#include "KvTest.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPTextStyle.h"
#include "OSMainAccess.h"
#include "SampleMaker.h"
#include "StagePullSample.h"
#include "StreamMessage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kNewSamplesPerFrame = 100;

class BenchOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSXPTextStyle(name, size, flags));
    }
};

StreamMessagePtr StageSample(std::size_t index) {
    return StagePullSample(index);
}

void BM_DesktopFramePerNewSample(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
    const OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new BenchOSMain));
    Vantrel::GraphicalObjects::Graph::installRunGraphMaker();
    const auto length = static_cast<std::size_t>(state.range(0));

    gKvTestPtr = KvTestPtr(new KvTest);
    gKvTestPtr->graphViews() = {KvGraphView{true, -1, {2, 1}, {}}};
    const KvRunPtr run(new KvRun);
    gKvTestPtr->setCurrentRun(run);
    gKvTestPtr->setRunning(true);
    std::size_t next = 0;
    for (; next < length; ++next)
        run->addSample(StageSample(next));
    const SmartCountedPtr<FormStandardDesktop> desktop(new FormStandardDesktop(0, 0, 1024, 768, L"FormStandardDesktop"));
    desktop->animate(); // the run's graphs are made

    std::vector<Vantrel::GraphicalObjects::Graph::Point> peer;
    peer.reserve(length + 1000000);
    std::size_t peerNext = 0;
    // Each frame timed on its own: the first catches up (its cost is not the new samples'), and is
    // reported apart from the steady frames rather than averaged into them.
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames;
    double peerNs = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (std::size_t i = 0; i < kNewSamplesPerFrame; ++i)
            run->addSample(StageSample(next++));
        desktop->animate();
        const Clock::time_point middle = Clock::now();
        for (std::size_t i = 0; i < kNewSamplesPerFrame; ++i) {
            const StreamMessagePtr sample = StageSample(peerNext++);
            peer.push_back({sample->m_fd, sample->m_l, sample->m_cc});
            peer.push_back({static_cast<double>(sample->m_ts) / 1000.0, sample->m_l, sample->m_cc});
        }
        peerNs += std::chrono::duration<double, std::nano>(Clock::now() - middle).count();
        frames.push_back(std::chrono::duration<double, std::nano>(middle - start).count());
    }
    // The graphs hold every sample, as the peer's points do.
    bool same = run->graphs().size() == 2;
    for (const RunGraphPtr& graph : run->graphs()) {
        const auto* const shown = dynamic_cast<const Vantrel::GraphicalObjects::Graph*>(graph.get());
        same = same && shown && shown->pointCount() == length + peer.size() / 2;
    }
    if (!same)
        state.SkipWithError("the graphs do not hold every sample");
    // The first frame after the graphs were made catches up; the others are the steady frames.
    const double catchUpNs = frames.front();
    double steadyNs = 0.0;
    for (std::size_t i = 1; i < frames.size(); ++i)
        steadyNs += frames[i];
    steadyNs /= static_cast<double>(frames.size() - 1);
    peerNs /= static_cast<double>(frames.size());
    state.counters["steady_frame_ns"] = steadyNs;
    state.counters["slowest_steady_frame_ns"] = *std::max_element(frames.begin() + 1, frames.end());
    state.counters["catch_up_frame_ns"] = catchUpNs;
    state.counters["append_ns"] = peerNs;
    state.counters["ratio"] = steadyNs / peerNs;
    state.counters["ns_per_new_sample"] = steadyNs / static_cast<double>(kNewSamplesPerFrame);
    state.counters["same_points"] = same ? 1 : 0;
    gKvTestPtr->setRunning(false);
    gKvTestPtr.reset();
}

BENCHMARK(BM_DesktopFramePerNewSample)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
