#include "BenchRuntimeFolder.h"
#include "BenchTextOSMain.h"
#include "CurrentGraphKind.h"
#include "Graph.h"
#include "GraphAnnotations.h"
#include "KvTest.h"
#include "MainViewGraphs.h"
#include "NimbralOSXPDeviceContext.h"
#include "GraphWindow.h"
#include "OSMainAccess.h"
#include "PaintedPicture.h"
#include "SampleMaker.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

// Goals: a frame over 1e6 samples <= 16 ms ("ours_ns" <= 1.6e7); a frame over 5e6 samples within 2x of
// the frame over 1e5 samples ("ratio" <= 2).

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 736;
constexpr int kSmallRun = 100000;

// A test of its own with one selected run of a load-distance curve, its three default views built by
// the pane's first tick, and a surface to paint into.
struct Scene {
    explicit Scene(int samples) {
        KvRunPtr run = MakeCounted<KvRun>();
        run->samples().reserve(static_cast<std::size_t>(samples));
        for (int i = 0; i < samples; ++i) {
            StreamMessagePtr sample = MakeSample();
            sample->m_sn = 1;
            sample->m_ts = i;
            sample->m_fd = static_cast<float>(i) * 1e-4f;
            sample->m_l = static_cast<float>(50.0 * std::sin(i * 1e-5) + (i % 13) * 0.1);
            sample->m_cc = 1;
            run->samples().push_back(sample);
        }
        run->setSelected(1);
        // The graphs of the three default views; the pane's tick makes only what is missing.
        for (const std::int32_t kind : {2, 1, 0})
            run->addGraph(1, kind);
        test->runs().push_back(run);
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        dc = SmartCountedPtr<NimbralOSDeviceContext>(new NimbralOSXPDeviceContext(surface));
    }
    ~Scene() {
        dc.reset();
        cairo_surface_destroy(surface);
    }

    KvTestPtr test{new KvTest};
    cairo_surface_t* surface = nullptr;
    SmartCountedPtr<NimbralOSDeviceContext> dc;
};

void Setup() {
    static const bool done = [] {
        UsePrivateRuntimeFolder();
        ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
        OSMainAccess::setCurrent(SmartCountedPtr<NimbralOSMain>(new BenchTextOSMain));
        GraphAnnotations::install();
        Vantrel::GraphicalObjects::Graph::installRunGraphMaker();
        return true;
    }();
    (void)done;
}

// One pane frame on the scene's test: the tick, then the paint.
void Frame(MainViewGraphs& pane, Scene& scene) {
    gKvTestPtr = scene.test;
    pane.tick();
    pane.paint(scene.dc);
}

// Switches the pane to the scene's test with the rebuild frame.
void Show(MainViewGraphs& pane, Scene& scene) {
    scene.test->setGraphsDirty(true);
    Frame(pane, scene);
}

// How many pixel columns of the active view's plot areas the scene's last paint, made once more on a
// cleared picture, left without the run's curve; -1 when no plot shows the run. The run's curves span
// their plots' whole width.
int ColumnsLeftOut(MainViewGraphs& pane, Scene& scene, std::size_t samples) {
    cairo_t* const clear = cairo_create(scene.surface);
    cairo_set_source_rgb(clear, 1, 1, 1);
    cairo_paint(clear);
    cairo_destroy(clear);
    Frame(pane, scene);
    int plots = 0;
    int leftOut = 0;
    for (const SmartCountedPtr<GraphWindow>& window :
         MainViewGraphs::graphWindowsOf(MainViewGraphs::activeViewWindow())) {
        std::vector<NimbralOSColor> colours;
        for (const GraphPlotPtr& plot : window->plots()->plots())
            if (plot->graph() && plot->graph()->pointCount() == samples)
                colours.push_back(plot->graph()->colour());
        if (colours.empty())
            continue;
        ++plots;
        int x = 0;
        int y = 0;
        for (const ZendalLayoutWindow* at = window.get(); at; at = at->parent()) {
            x += at->x();
            y += at->y();
        }
        // A column or two at each end may fall beside the first and last points.
        leftOut += std::max(ColumnsWithoutColour(scene.surface, x + GraphWindow::kMarginLeft, y + GraphWindow::kMarginTop,
                                                 x + window->width() - GraphWindow::kMarginRight,
                                                 y + window->height() - GraphWindow::kMarginBottom, colours) -
                                4,
                            0);
    }
    return plots == 0 ? -1 : leftOut;
}

// Ours: frames after the first over the large run; the peer: the same over 1e5 samples, in turns within
// every iteration (a batch of kFrames each), so machine noise falls on both alike.
void PaneFrames(benchmark::State& state, int samples) {
    using Clock = std::chrono::steady_clock;
    constexpr int kFrames = 10;
    Setup();
    Scene large(samples);
    Scene small(kSmallRun);
    activeViewIndex = 0;
    SmartCountedPtr<MainViewGraphs> pane(new MainViewGraphs(0, 0, kWidth, kHeight));
    Clock::duration oursTime{};
    Clock::duration peerTime{};
    Clock::duration rebuildTime{};
    std::int64_t frames = 0;
    std::int64_t rebuilds = 0;
    for (auto _ : state) {
        const Clock::time_point rebuildStart = Clock::now();
        Show(*pane, large);
        rebuildTime += Clock::now() - rebuildStart;
        ++rebuilds;
        const Clock::time_point oursStart = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            Frame(*pane, large);
        oursTime += Clock::now() - oursStart;
        Show(*pane, small);
        const Clock::time_point peerStart = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            Frame(*pane, small);
        peerTime += Clock::now() - peerStart;
        frames += kFrames;
    }
    const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / frames;
    const double peerNs = std::chrono::duration<double, std::nano>(peerTime).count() / frames;
    state.counters["ours_ns"] = oursNs;
    state.counters["frame_1e5_ns"] = peerNs;
    state.counters["ratio"] = oursNs / peerNs;
    // Informative: the frame that rebuilds the views over the large run (curves thinned afresh).
    state.counters["rebuild_frame_ns"] = std::chrono::duration<double, std::nano>(rebuildTime).count() / rebuilds;
    for (Scene* scene : {&large, &small}) {
        Show(*pane, *scene);
        if (ColumnsLeftOut(*pane, *scene, scene->test->runs().front()->samples().size()) != 0) {
            state.SkipWithError("a frame's curves leave out some of the run's length");
            break;
        }
    }
    pane.reset();
    gKvTestPtr = KvTestPtr();
}

void BM_PaneFrame1e6(benchmark::State& state) {
    PaneFrames(state, 1000000);
}
void BM_PaneFrame5e6(benchmark::State& state) {
    PaneFrames(state, 5000000);
}

} // namespace

BENCHMARK(BM_PaneFrame1e6)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PaneFrame5e6)->Unit(benchmark::kMillisecond)->Iterations(3);
