#include "BenchRuntimeFolder.h"
#include "BenchTextOSMain.h"
#include "DefaultDisplayFormatSource.h"
#include "DeviceContextWin32GDIPlus.h"
#include "DrawingContext.h"
#include "Graph.h"
#include "GraphAnnotations.h"
#include "GraphWindow.h"
#include "InTurns.h"
#include "KvTest.h"
#include "NimbralOSXPDeviceContext.h"
#include "OSMainAccess.h"
#include "PaintedPicture.h"
#include "PaintOptions.h"
#include "ZendalInstanceSeam.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

// Goal: a whole frame of the graph window <= 16 ms ("ours_ns" <= 1.6e7), a small noisy run's <= 5 ms,, beside
// the frame of the curves alone of the same data in the same mapping ("curves_only_ns").

using Vantrel::GraphicalObjects::Graph;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 600;

// A selected tool that highlights a stretch of the curve in the given mode.
class HighlightingTool : public GraphAnnotation {
public:
    HighlightingTool(double first, double last) : GraphAnnotation({}, {}, {}), m_first(first), m_last(last) {}
    bool showsInBoxPasses(std::int32_t) const override { return true; }
    bool getMarkers(std::int32_t& mode, std::vector<double>& starts,
                    std::vector<double>& ends) const override {
        mode = Vantrel::GraphicalObjects::PaintOptions::kHighlightRanges;
        starts = {m_first};
        ends = {m_last};
        return true;
    }

private:
    double m_first;
    double m_last;
};

double Curve(int i) {
    return 50.0 * std::sin(i * 1e-4) + (i % 13) * 0.1;
}

// A small run whose load jumps up and down across the plot at every sample (a noisy cell at rest).
double Noisy(int i) {
    return ((i * 7919) % 101) * 1.0;
}

// A current test with one run's curve of n samples in a graph window on a 1000 x 600 image.
struct Scene {
    Scene(int n, bool running, bool highlighted, double (*curve)(int) = Curve) {
        UsePrivateRuntimeFolder();
        ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
        GraphAnnotations::install();
        gKvTestPtr = KvTestPtr(new KvTest);
        gKvTestPtr->setRunning(running);
        if (highlighted) {
            SmartCountedPtr<HighlightingTool> tool(new HighlightingTool(0.2 * n, 0.6 * n));
            tool->setSelected(true);
            GraphAnnotations::current()->addAnnotation(tool);
        }
        graph = GraphPlot::GraphPtr(new Graph(2));
        graph->clear();
        for (int i = 0; i < n; ++i)
            graph->addPoint(i, curve(i), 1);
        graph->resetPlotRange();
        window = MakeCounted<GraphWindow>(0, 0, kWidth, kHeight);
        window->addPlot(MakeCounted<GraphPlot>(graph, L"Batch", 1, 2), 2, L"Distance", 1, L"Load");
        dc = GraphWindow::DeviceContext(new NimbralOSXPDeviceContext(surface));
    }
    ~Scene() {
        window.reset();
        gKvTestPtr.reset();
        cairo_surface_destroy(surface);
    }

    void frame() { window->draw(dc); }
    // The curves alone, as the frame draws them.
    void curvesOnly() {
        Vantrel::OSIndependence::XP2::DeviceContextWin32GDIPlus device(dc->nativeHandle(0),
                                                                       dc->nativeHandle(1));
        Vantrel::GraphicalObjects::DrawingContext context(device, window->viewMapping());
        window->plots()->drawPlots(context, options, 0, {});
    }

    SmartCountedPtr<BenchTextOSMain> osMain{new BenchTextOSMain};
    OSMainAccess::Scoped useOSMain{osMain};
    DefaultDisplayFormatSource formats;
    ZendalInstanceSeam<DisplayFormatSource>::Scoped useFormats{&formats};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    GraphPlot::GraphPtr graph;
    SmartCountedPtr<GraphWindow> window;
    GraphWindow::DeviceContext dc;
    Vantrel::GraphicalObjects::PaintOptions options;
};

// The pixel columns of the plot area that the curve spans, from its first point to its last, and how many
// of them the last frame, drawn once more on a cleared picture, left without the curve (in its colour, or
// the highlight's or a live run's pale).
int ColumnsLeftOut(Scene& scene, int n) {
    cairo_t* const clear = cairo_create(scene.surface);
    cairo_set_source_rgb(clear, 1, 1, 1);
    cairo_paint(clear);
    cairo_destroy(clear);
    scene.frame();
    Vantrel::Transforms::CoordinateMapping& view = scene.window->viewMapping();
    const int first = static_cast<int>(std::ceil(view.planarPointToScreen(0, 0).m_x));
    const int last =
        static_cast<int>(std::floor(view.planarPointToScreen(n - 1, 0).m_x));
    const int left = std::max(first, GraphWindow::kMarginLeft) + 1;
    const int right = std::min(last, kWidth - GraphWindow::kMarginRight) - 1;
    if (right - left < kWidth / 2)
        return kWidth;
    return ColumnsWithoutColour(scene.surface, left, GraphWindow::kMarginTop, right,
                                kHeight - GraphWindow::kMarginBottom,
                                {scene.graph->colour(), Graph::kSampleHighlight, Graph::kLivePale});
}

void Frames(benchmark::State& state, int n, bool running, bool highlighted, double (*curve)(int) = Curve) {
    Scene scene(n, running, highlighted, curve);
    scene.frame();
    TimeInTurns<1>(
        state, "curves_only", [&] { scene.frame(); }, [&] { scene.curvesOnly(); });
    if (ColumnsLeftOut(scene, n) != 0)
        state.SkipWithError("the frame's curve leaves out some of the run's length");
}

void BM_GraphWindowFrameRunning1e5(benchmark::State& state) {
    Frames(state, 100000, true, false);
}
void BM_GraphWindowFrameFinished1e6Highlighted(benchmark::State& state) {
    Frames(state, 1000000, false, true);
}

// Goal: <= 5 ms for a finished noisy run of 1e3 samples.
void BM_GraphWindowFrameNoisy1e3(benchmark::State& state) {
    Frames(state, 1000, false, false, Noisy);
}

} // namespace

BENCHMARK(BM_GraphWindowFrameNoisy1e3)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GraphWindowFrameRunning1e5)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GraphWindowFrameFinished1e6Highlighted)->Unit(benchmark::kMillisecond)->Iterations(10);
