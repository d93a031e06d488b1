/*
 * Times drawing a graph's two axes, with tick labels and titles, beside Pango laying out and
 * measuring the same label texts once. One scene holds an in-memory cairo picture, the axes, a
 * full-range mapping and a zoomed view, and makes the peer's texts from that view before timing
 * starts. After the timed turns the axes are drawn again on a cleared picture and the marks around
 * the plot are counted, so missing labels or titles end in an error.
 */
#include "BenchRuntimeFolder.h"
#include "BenchTextOSMain.h"
#include "CoordinateMapping.h"
#include "DeviceContextWin32GDIPlus.h"
#include "DrawingContext.h"
#include "GraphAxis.h"
#include "GraphWindow.h"
#include "InTurns.h"
#include "KvTest.h"
#include "NimbralOSXPTextStyle.h"
#include "OSMainAccess.h"
#include "PaintedPicture.h"
#include "PaintOptions.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendiTextConversion.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <string>
#include <vector>

// Goal: both axes of a frame <= 2 ms ("ours_ns" <= 2e6).

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 600;
// The plot inside the graph window's margins, where the axes' labels and titles have room.
constexpr int kPlotLeft = GraphWindow::kMarginLeft;
constexpr int kPlotTop = GraphWindow::kMarginTop;
constexpr int kPlotRight = kWidth - GraphWindow::kMarginRight;
constexpr int kPlotBottom = kHeight - GraphWindow::kMarginBottom;
// Takes left and top, then width and height, so the edges become sizes here; the mark counts below
// use the edges themselves.
const Vantrel::Geometry::Rectangle2 kPlot{kPlotLeft, kPlotTop, kPlotRight - kPlotLeft, kPlotBottom - kPlotTop};

// A window of 1000 x 600 pixels showing load 0-2500 N over distance 0-12.5 mm in a plot inside the graph
// window's margins, zoomed to the middle half, with a current test that is not running (titles and zoom
// bars are drawn).
struct Scene {
    Scene() {
        UsePrivateRuntimeFolder();
        ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
        gKvTestPtr = KvTestPtr(new KvTest);
        mapping = Vantrel::Transforms::MappingOnto({0, 0, 12.5, 2500}, kPlot);
        mapping.m_bounds = Vantrel::Geometry::RectangularPrism({0, 0, 0}, 12.5, 2500, 0);
        // Start and size in data units, a quarter of the range cut at each end: distance runs from
        // 3.125 to 9.375 mm, load from 625 to 1875 N.
        view = Vantrel::Transforms::MappingOnto({3.125, 625, 6.25, 1250}, kPlot);
        view.m_bounds = mapping.m_bounds;
        // The casts give both pointers one type, without which the braced list could not be
        // deduced.
        for (GraphAxis* axis : {static_cast<GraphAxis*>(&horizontal), static_cast<GraphAxis*>(&vertical)}) {
            axis->setXMin(0);
            axis->setXMax(12.5);
            axis->setYMin(0);
            axis->setYMax(2500);
        }
        horizontal.setQuantityKind(2);
        horizontal.setTitle(L"Distance");
        vertical.setQuantityKind(1);
        vertical.setTitle(L"Load");
        const std::int32_t horizontalDecimals = horizontal.stepDecimals(view);
        const std::int32_t verticalDecimals = vertical.stepDecimals(view);
        // Both ends count, so each axis gives kTickCount + 1 texts, the number the mark check
        // expects.
        for (int k = 0; k <= GraphAxis::kTickCount; ++k) {
            labels.push_back(Vantrel::Text::ToUtf8(horizontal.labelText(k, view, horizontalDecimals)));
            labels.push_back(Vantrel::Text::ToUtf8(vertical.labelText(k, view, verticalDecimals)));
        }
        layout = pango_cairo_create_layout(cairo);
        PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
        // An absolute size is in device units times PANGO_SCALE, so the text is 20 pixels high at
        // any font resolution.
        pango_font_description_set_absolute_size(font, 20 * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        // The layout keeps its own copy of the description.
        pango_font_description_free(font);
    }
    ~Scene() {
        g_object_unref(layout);
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
        gKvTestPtr.reset();
    }

    // Members are built in this order, before the constructor's body: the cairo context needs the
    // surface, the device needs that context, and the drawing context needs the device and the
    // mapping.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cairo = cairo_create(surface);
    Vantrel::OSIndependence::XP2::DeviceContextWin32GDIPlus device{cairo};
    Vantrel::Transforms::CoordinateMapping mapping;
    Vantrel::Transforms::CoordinateMapping view;
    Vantrel::GraphicalObjects::DrawingContext context{device, mapping};
    Vantrel::GraphicalObjects::PaintOptions options;
    HorizontalGraphAxis horizontal{0, {}, {}};
    VerticalGraphAxis vertical{1, {}, {}};
    std::vector<std::string> labels;
    PangoLayout* layout = nullptr;
};

// What is wrong with both axes drawn once more on a cleared picture, or null: a label at every tick below
// the plot and left of it, and each axis' title beyond its labels.
const char* DrawnAxesError(Scene& scene) {
    // A context of its own leaves the source colour of the scene's context as the axes set it.
    cairo_t* const clear = cairo_create(scene.surface);
    cairo_set_source_rgb(clear, 1, 1, 1);
    cairo_paint(clear);
    cairo_destroy(clear);
    scene.horizontal.draw(scene.context, scene.options, scene.view);
    scene.vertical.draw(scene.context, scene.options, scene.view);
    constexpr int kLabels = GraphAxis::kTickCount + 1;
    if (MarksInArea(scene.surface, 0, kPlotBottom + 6, kWidth, kPlotBottom + 24, true, 6) != kLabels)
        return "the distance axis does not show a label at every tick";
    if (MarksInArea(scene.surface, 20, kPlotTop - 10, kPlotLeft - 6, kPlotBottom + 10, false, 6) != kLabels)
        return "the load axis does not show a label at every tick";
    // The title strips start beyond the label strips: 26 pixels below the plot, where labels end
    // at 24, and left of x = 20, where the load labels' strip begins.
    if (MarksInArea(scene.surface, kPlotLeft, kPlotBottom + 26, kPlotRight, kPlotBottom + 44, true, 12) != 1 ||
        MarksInArea(scene.surface, 0, kPlotTop, 20, kPlotBottom, false, 12) != 1)
        return "an axis does not show its title";
    return nullptr;
}

void BM_GraphAxesFrame(benchmark::State& state) {
    // Declared before the scene, so it is destroyed after it.
    OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new BenchTextOSMain));
    Scene scene;
    int width = 0;
    TimeInTurns<10>(
        state, "pango_measure_once",
        [&] {
            scene.horizontal.draw(scene.context, scene.options, scene.view);
            scene.vertical.draw(scene.context, scene.options, scene.view);
        },
        [&] {
            for (const std::string& label : scene.labels) {
                pango_layout_set_text(scene.layout, label.c_str(), static_cast<int>(label.size()));
                int height = 0;
                pango_layout_get_pixel_size(scene.layout, &width, &height);
                benchmark::DoNotOptimize(width);
            }
        });
    state.counters["labels"] = static_cast<double>(scene.labels.size());
    // Runs after the timed turns, so its drawing and counting add nothing to the times.
    if (const char* const wrong = DrawnAxesError(scene))
        state.SkipWithError(wrong);
}

} // namespace

BENCHMARK(BM_GraphAxesFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
