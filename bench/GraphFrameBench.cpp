#include "AnnotationPlacementGrid.h"
#include "BenchRuntimeFolder.h"
#include "CoordinateMapping.h"
#include "DrawingContext.h"
#include "Graph.h"
#include "InTurns.h"
#include "KvTest.h"
#include "PaintOptions.h"
#include "SelectedRunSeries.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

// Goals: every frame <= 16 ms ("ours_ns" <= 1.6e7); the grid rebuild <= 50 ms. The frames' peer draws
// the curve as ours does, thinned to its pixel columns, the plain way; each frame is checked to cross
// every column of the curve and to stay on it.

using Vantrel::Geometry::Point2;
using Vantrel::GraphicalObjects::Graph;
using Vantrel::OSIndependence::XP2::DcDrawingPath;

namespace {

// The pixel points of a path, as a test device keeps them.
class PointsPath : public DcDrawingPath {
public:
    explicit PointsPath(std::vector<Point2> points) : m_points(std::move(points)) {}
    std::vector<Point2> m_points;
};

constexpr int kPoints = 1000000;
constexpr int kWidth = 1000;
constexpr int kHeight = 400;

// What the graph draws, stroked on an image surface.
class CairoDevice : public Vantrel::OSIndependence::XP2::DeviceContext {
public:
    CairoDevice()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)), m_cairo(cairo_create(m_surface)) {
        cairo_set_line_width(m_cairo, 1.0);
    }
    ~CairoDevice() override {
        cairo_destroy(m_cairo);
        cairo_surface_destroy(m_surface);
    }

    void drawLine(Point from, Point to, NimbralOSColor colour, int width) override {
        drawn.push_back(from);
        drawn.push_back(to);
        source(colour);
        cairo_set_line_width(m_cairo, width);
        cairo_move_to(m_cairo, from.m_x, from.m_y);
        cairo_line_to(m_cairo, to.m_x, to.m_y);
        cairo_stroke(m_cairo);
    }
    void drawMarker(Point point, NimbralOSColor colour) override {
        source(colour);
        cairo_arc(m_cairo, point.m_x, point.m_y, 3.0, 0.0, 2 * M_PI);
        cairo_fill(m_cairo);
    }
    std::unique_ptr<DcDrawingPath> createPath(const std::vector<Point>& points) override {
        return std::make_unique<PointsPath>(points);
    }
    void strokePath(const DcDrawingPath& path, NimbralOSColor colour) override {
        const std::vector<Point>& points = static_cast<const PointsPath&>(path).m_points;
        drawn.insert(drawn.end(), points.begin(), points.end());
        stroke(points, colour);
    }

    void stroke(const std::vector<Point>& points, NimbralOSColor colour) {
        if (points.empty())
            return;
        source(colour);
        cairo_set_line_width(m_cairo, 1.0);
        cairo_move_to(m_cairo, points[0].m_x, points[0].m_y);
        for (const Point& point : points)
            cairo_line_to(m_cairo, point.m_x, point.m_y);
        cairo_stroke(m_cairo);
    }

    // The pixel points of the lines and paths drawn since it was last cleared.
    std::vector<Point> drawn;

private:
    void source(NimbralOSColor colour) {
        cairo_set_source_rgba(m_cairo, colour.m_red / 255.0, colour.m_green / 255.0, colour.m_blue / 255.0,
                              (255 - colour.m_transparency) / 255.0);
    }

    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
};

double Curve(int i) {
    return 50.0 * std::sin(i * 1e-4) + (i % 13) * 0.1;
}

// A graph of the curve, its mapping onto 1000 x 400 pixels, and the peer's pixel points of all samples.
struct Scene {
    Scene() {
        UsePrivateRuntimeFolder();
        ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
        graph.clear();
        for (int i = 0; i < kPoints; ++i)
            graph.addPoint(i, Curve(i), 1);
        graph.recomputeRanges();
        graph.setPixelWidth(kWidth);
        mapping = Vantrel::Transforms::MappingOnto({0, -60, kPoints, 120}, {0, 0, kWidth, kHeight});
        mapping.m_bounds = Vantrel::Geometry::RectangularPrism({0, -60, 0}, kPoints, 120, 0);
    }

    Graph graph{2};
    Vantrel::Transforms::CoordinateMapping mapping;
    CairoDevice device;
    Vantrel::GraphicalObjects::DrawingContext context{device, mapping};
    Vantrel::GraphicalObjects::PaintOptions options;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The lowest and highest pixel y of the curve's points in each pixel column, as the mapping lays them.
struct ColumnSpan {
    double low = std::numeric_limits<double>::max();
    double high = -std::numeric_limits<double>::max();
};

std::vector<ColumnSpan> CurveColumns(Scene& scene) {
    std::vector<ColumnSpan> columns(kWidth);
    for (const Graph::Point& point : scene.graph.points()) {
        const Point2 pixel = scene.mapping.planarPointToScreen(point.m_x, point.m_y);
        const auto column = static_cast<std::size_t>(std::clamp(static_cast<int>(pixel.m_x), 0, kWidth - 1));
        columns[column].low = std::min(columns[column].low, pixel.m_y);
        columns[column].high = std::max(columns[column].high, pixel.m_y);
    }
    return columns;
}

// The peer draws what ours draws, the curve thinned to its pixel columns, by the plain way: every point
// mapped, each column's lowest and highest pixel found and the columns stroked as one path.
void StrokeColumns(Scene& scene) {
    const std::vector<ColumnSpan> columns = CurveColumns(scene);
    std::vector<Point2> pixels;
    pixels.reserve(2 * columns.size());
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (columns[column].low > columns[column].high)
            continue;
        pixels.push_back({static_cast<double>(column), columns[column].low});
        pixels.push_back({static_cast<double>(column), columns[column].high});
    }
    scene.device.stroke(pixels, {0, 0, 0, 0, false});
}

// What is wrong with the last frame ours drew, or null: its points must cross every pixel column the
// curve crosses (no gap of more than two columns) and lie in their column's span of the curve.
const char* FrameError(Scene& scene) {
    const std::vector<ColumnSpan> columns = CurveColumns(scene);
    std::vector<bool> reached(columns.size(), false);
    for (const Point2& point : scene.device.drawn) {
        const int column = static_cast<int>(std::lround(point.m_x));
        if (column < 0 || column >= kWidth)
            continue;
        // A thinned point may stand at the column's edge: its neighbours' spans count too.
        bool inSpan = false;
        for (int near = std::max(column - 1, 0); near <= std::min(column + 1, kWidth - 1); ++near) {
            const ColumnSpan& span = columns[static_cast<std::size_t>(near)];
            inSpan = inSpan || (point.m_y >= span.low - 1.0 && point.m_y <= span.high + 1.0);
        }
        if (!inSpan)
            return "a point drawn lies off the curve";
        reached[static_cast<std::size_t>(column)] = true;
    }
    int gap = 0;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        gap = reached[column] || columns[column].low > columns[column].high ? 0 : gap + 1;
        if (gap > 2)
            return "the curve drawn leaves out some of its length";
    }
    return nullptr;
}

void Frame(benchmark::State& state, bool live, bool pan) {
    Scene& scene = TheScene();
    if (live) {
        gKvTestPtr = KvTestPtr(new KvTest);
        gKvTestPtr->setRunning(true);
    }
    double shift = 0.0;
    TimeInTurns<1>(
        state, "cairo_columns",
        [&] {
            if (pan) {
                shift = shift == 0.0 ? 1000.0 : 0.0;
                scene.mapping.setWorldRectangle({shift, -60, kPoints, 120});
            }
            scene.device.drawn.clear();
            scene.graph.draw(scene.context, scene.options, {});
        },
        [&] { StrokeColumns(scene); });
    if (const char* const wrong = FrameError(scene))
        state.SkipWithError(wrong);
    state.counters["points_drawn"] = static_cast<double>(scene.device.drawn.size());
    gKvTestPtr = KvTestPtr();
}

void BM_GraphFrameLive(benchmark::State& state) {
    Frame(state, true, false);
}
void BM_GraphFrameCached(benchmark::State& state) {
    Frame(state, false, false);
}
void BM_GraphFrameAfterPan(benchmark::State& state) {
    Frame(state, false, true);
}

class RunSeries : public SelectedRunSeries {
public:
    bool points(std::int32_t, std::vector<Point2>& points) const override {
        points.clear();
        points.reserve(TheScene().graph.points().size());
        for (const Graph::Point& point : TheScene().graph.points())
            points.push_back({point.m_x, point.m_y});
        return true;
    }
};

// The peer bins the same series into 50 x 50 counts, without the grid's widening.
void BM_PlacementGridRebuild(benchmark::State& state) {
    static const RunSeries series;
    SelectedRunSeries::install(&series);
    Vantrel::GraphicalObjects::AnnotationPlacementGrid grid;
    std::vector<int> counts(2500);
    TimeInTurns<1>(
        state, "plain_binning", [&] { grid.rebuild({0, -60, 0}, {kPoints, 60, 0}, 2); },
        [&] {
            std::vector<Point2> points;
            series.points(2, points);
            for (const Point2& point : points) {
                const int column = std::clamp(static_cast<int>(point.m_x / (kPoints / 50.0)), 0, 49);
                const int row = std::clamp(static_cast<int>((point.m_y + 60) / (120 / 50.0)), 0, 49);
                ++counts[row * 50 + column];
            }
            benchmark::DoNotOptimize(counts.data());
        });
    SelectedRunSeries::install(nullptr);
    // Every cell the curve passes through is taken, and the widening leaves some of the plot free.
    int taken = 0;
    for (int row = 0; row < 50; ++row)
        for (int column = 0; column < 50; ++column) {
            taken += grid.isFree(row, column) ? 0 : 1;
            if (counts[row * 50 + column] > 0 && grid.isFree(row, column)) {
                state.SkipWithError("a cell the curve passes through was left free");
                return;
            }
        }
    if (taken == 0 || taken == 2500)
        state.SkipWithError("the grid marks no cell or every cell");
}

} // namespace

BENCHMARK(BM_GraphFrameLive)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GraphFrameCached)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GraphFrameAfterPan)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlacementGridRebuild)->Unit(benchmark::kMillisecond)->Iterations(5);
