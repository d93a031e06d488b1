/*
 * Checks the curve object on its own: the ranges it keeps as points arrive, how it averages many
 * points down to about one per pixel, and what it draws. fill() loads a sawtooth and sets up the
 * mapping, draw() paints into a device that keeps its calls, and the tests compare those with
 * pixels computed through the same mapping. While a test runs, the curve comes out as separate
 * lines; otherwise it is a stroked path that the graph caches. Tests that read m_lines therefore
 * need a RunningTest or a highlight mode.
 */
#include "CoordinateMapping.h"
#include "DrawingContext.h"
#include "Graph.h"
#include "IniSettings.h"
#include "KvTest.h"
#include "PaintOptions.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using Vantrel::Geometry::Point2;
using Vantrel::GraphicalObjects::DrawingContext;
using Vantrel::GraphicalObjects::Graph;
using Vantrel::GraphicalObjects::PaintOptions;
using Vantrel::OSIndependence::XP2::DcDrawingPath;

namespace {

// The pixel points of a path, as a test device keeps them.
class PointsPath : public DcDrawingPath {
public:
    explicit PointsPath(std::vector<Point2> points) : m_points(std::move(points)) {}
    std::vector<Point2> m_points;
};

struct Line {
    Point2 from, to;
    int red, green, blue, width;
    bool operator==(const Line&) const = default;
};

// Keeps what the graph draws, in pixels.
class RecordingDevice : public Vantrel::OSIndependence::XP2::DeviceContext {
public:
    void drawLine(Point from, Point to, NimbralOSColor c, int width) override {
        m_lines.push_back({from, to, c.m_red, c.m_green, c.m_blue, width});
    }
    void drawMarker(Point point, NimbralOSColor) override { m_markers.push_back(point); }
    // Counts the paths built; strokes are recorded apart, so two strokes with one path made show
    // that the graph reused its cache.
    std::unique_ptr<DcDrawingPath> createPath(const std::vector<Point>& points) override {
        ++m_pathsMade;
        return std::make_unique<PointsPath>(points);
    }
    // The cast is valid because the paths stroked here come from createPath above. Sizes pile up
    // stroke by stroke, while m_strokedPoints keeps just the latest path.
    void strokePath(const DcDrawingPath& path, NimbralOSColor) override {
        m_stroked.push_back(static_cast<const PointsPath&>(path).m_points.size());
        m_strokedPoints = static_cast<const PointsPath&>(path).m_points;
    }
    void fillPolygon(const std::vector<Point>& points, NimbralOSColor colour) override {
        m_polygon = points;
        m_polygonColour = colour;
    }

    std::vector<Line> m_lines;
    std::vector<Point> m_markers;
    std::vector<std::size_t> m_stroked;
    std::vector<Point> m_strokedPoints;
    std::vector<Point> m_polygon;
    NimbralOSColor m_polygonColour;
    int m_pathsMade = 0;
};

// A graph of `count` points (i, i mod 7) shown whole: one world unit per pixel along x.
class GraphTest : public TempDataFolder {
protected:
    void fill(int count, std::int32_t mark = 1) {
        m_graph.clear();
        for (int i = 0; i < count; ++i)
            m_graph.addPoint(i, i % 7, mark);
        m_graph.recomputeRanges();
        // Fits the whole x range to 1000 pixels: 1000 points lie one pixel apart, 10000 points lie
        // ten to a pixel. The graph's own pixel width is separate and set by the tests.
        m_mapping = Vantrel::Transforms::MappingOnto({0, 0, static_cast<double>(count), 10}, {0, 0, 1000, 100});
        m_mapping.m_bounds = Vantrel::Geometry::RectangularPrism({0, 0, 0}, count, 10, 0);
    }
    void draw(const ZendalDataGuid& emphasised = {}) { m_graph.draw(m_context, m_options, emphasised); }
    Point2 pixel(double x, double y) { return m_mapping.planarPointToScreen(x, y); }
    // The sample indices of the lines' starts, read back from their pixels.
    std::vector<int> lineStarts() {
        std::vector<int> starts;
        for (const Line& line : m_device.m_lines)
            starts.push_back(static_cast<int>(std::lround(m_mapping.pointToWorld(line.from).x())));
        return starts;
    }

    Graph m_graph{2};
    Vantrel::Transforms::CoordinateMapping m_mapping;
    RecordingDevice m_device;
    // Built from the two members above, so it must stay declared after them. fill() and the tests
    // change m_mapping in place afterwards and count on the context drawing with the new values.
    DrawingContext m_context{m_device, m_mapping};
    PaintOptions m_options;
};

// The current test, running, for the length of a test.
class RunningTest {
public:
    // A draw within this object's life takes the live way, with single lines between samples
    // instead of the cached path.
    RunningTest() {
        gKvTestPtr = KvTestPtr(new KvTest);
        gKvTestPtr->setRunning(true);
    }
    // Clears the pointer rather than restoring an earlier one, so these objects cannot be nested.
    ~RunningTest() { gKvTestPtr = KvTestPtr(); }
};

} // namespace

TEST(GraphBasics, FreshGraphClearAndRanges) {
    Graph graph(4);
    EXPECT_EQ(graph.graphKind(), 4);
    EXPECT_EQ(graph.attributes(), 0x20);
    EXPECT_EQ(graph.typeName(), L"Graph");
    EXPECT_EQ(graph.pixelWidth(), 100.0);
    EXPECT_EQ(graph.m_plotXMax, 0.0);

    graph.clear();
    EXPECT_TRUE(graph.addPoint(3, 4, 0)); // outside the sentinel plot range
    EXPECT_EQ(graph.m_dataXMin, 3.0);
    // A new point moves the data range at once; the plot range stays at its sentinel until
    // recomputeRanges or extendPlotRange carries the data range over.
    EXPECT_EQ(graph.m_plotXMin, Graph::kNoLow);
    graph.addPoint(-1, 9, 0);
    graph.recomputeRanges();
    EXPECT_EQ(graph.m_plotXMin, -1.0);
    EXPECT_EQ(graph.m_plotYMax, 9.0);
    // False means that the point fits the plot range, here -1..3 by 4..9; the x of 20 added next
    // lies outside and gives true.
    EXPECT_FALSE(graph.addPoint(0, 5, 0));
    EXPECT_TRUE(graph.addPoint(20, 5, 0));
    graph.extendPlotRange();
    EXPECT_EQ(graph.m_plotXMax, 20.0);
    const Vantrel::Geometry::RectangularPrism box = graph.boundingBox();
    EXPECT_EQ(box.corner(), Vector3D(-1, 4, 0));
    EXPECT_EQ(box.sizeX(), 21.0);
    EXPECT_EQ(box.sizeY(), 5.0);

    graph.clear();
    for (int i = 0; i < 5; ++i)
        graph.addPoint(i, i, 0);
    // Marking segment 3 stores the point count, 5, at index 3 and fills the skipped segments 0 to
    // 2 with -1.
    graph.markSegment(3);
    EXPECT_EQ(graph.segmentStarts(), (std::vector<std::int32_t>{-1, -1, -1, 5}));
}

// The data range a recompute leaves equals a pass over the points (as it was always computed), through
// fills, refills, appends after a reopen and fresh graphs filled without a clear; NaN points included.
TEST(GraphBasics, RecomputedRangesAreThePassOverThePoints) {
    std::uint32_t state = 7;
    const auto next = [&state](std::uint32_t below) {
        // A fixed seed with wrapping 32-bit arithmetic repeats the same sequence on each run. The
        // low eight bits are shifted out because in such a generator they repeat after short
        // periods.
        state = state * 1103515245u + 12345u;
        return (state >> 8) % below;
    };
    for (int round = 0; round < 30; ++round) {
        Graph graph(2);
        for (int action = 0; action < 12; ++action) {
            // 0 clears, 1 reopens, 2 recomputes and 3 to 5 add up to 49 points, so about half the
            // actions fill. The offsets keep y at 5 or more and x, unless NaN, at 100 or more, so
            // a zero left in a range would show as a wrong minimum.
            const std::uint32_t what = next(6);
            if (what == 0)
                graph.clear();
            else if (what == 1)
                ASSERT_TRUE(graph.reopenForAppend(graph.points().size()));
            else if (what == 2)
                graph.recomputeRanges();
            else
                for (std::uint32_t i = 0, count = next(50); i < count; ++i)
                    graph.addPoint(next(9) == 0 ? std::nan("") : next(2000) + 100.0, next(700) * 0.5 + 5.0, 1);
        }
        graph.recomputeRanges();
        double xMin = Graph::kNoLow, yMin = Graph::kNoLow, xMax = Graph::kNoHigh, yMax = Graph::kNoHigh;
        for (const Graph::Point& point : graph.points()) {
            // The running value has to come first: std::min and std::max return their first
            // argument when the comparison with NaN is false, so NaN points are passed over.
            // Swapped, a NaN would replace the range found so far.
            xMin = std::min(xMin, point.m_x);
            xMax = std::max(xMax, point.m_x);
            yMin = std::min(yMin, point.m_y);
            yMax = std::max(yMax, point.m_y);
        }
        const std::vector<double> expected{xMin, xMax, yMin, yMax, xMin, xMax, yMin, yMax};
        EXPECT_EQ((std::vector<double>{graph.m_dataXMin, graph.m_dataXMax, graph.m_dataYMin, graph.m_dataYMax,
                                       graph.m_plotXMin, graph.m_plotXMax, graph.m_plotYMin, graph.m_plotYMax}),
                  expected)
            << round;
    }
}

TEST(GraphBasics, TheRunsGetTheirGraphsFromTheInstalledMaker) {
    Graph::installRunGraphMaker();
    const RunGraphPtr made = MakeRunGraph(6);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->graphKind(), 6);
    EXPECT_NE(dynamic_cast<Graph*>(made.get()), nullptr);
    // The maker is global, so it is taken out again before other tests run; without one,
    // MakeRunGraph gives null.
    InstallRunGraphMaker(nullptr);
    EXPECT_FALSE(MakeRunGraph(6));
}

TEST_F(GraphTest, ThinnedPointsAverageGroupsOfAboutOneStep) {
    fill(10000);
    m_graph.setPixelWidth(1000);
    EXPECT_DOUBLE_EQ(m_graph.thinningStep(1.0), 10.0);
    m_graph.buildThinnedPoints(1.0);
    const std::vector<Vector3D>& thinned = m_graph.thinnedPoints();
    // The first point stands alone, 999 groups of ten cover samples 1 to 9990, and the nine left
    // over form a last group: 1 + 999 + 1 = 1001.
    ASSERT_EQ(thinned.size(), 1001u);
    EXPECT_EQ(thinned[0].x(), 0.0);
    EXPECT_DOUBLE_EQ(thinned[1].x(), 5.5);       // 1 .. 10
    EXPECT_DOUBLE_EQ(thinned[999].x(), 9985.5);  // 9981 .. 9990
    EXPECT_DOUBLE_EQ(thinned[1000].x(), 9995.0); // 9991 .. 9999, unfinished

    // Zoomed to a quarter: step 2.5, the live curve takes 0, 3, 5, 8, 10 ...
    m_mapping.setWorldRectangle({0, 0, 2500, 10});
    RunningTest running;
    draw();
    const std::vector<int> starts = lineStarts();
    ASSERT_GE(starts.size(), 4u);
    EXPECT_EQ(std::vector<int>(starts.begin(), starts.begin() + 4), (std::vector<int>{0, 3, 5, 8}));
}

TEST_F(GraphTest, ThinningIsOffForDensityZeroOrNoWidth) {
    fill(50);
    m_graph.setPixelWidth(0);
    m_graph.buildThinnedPoints(1.0);
    EXPECT_EQ(m_graph.thinnedPoints().size(), 50u);
    // A width of 10 for 50 points would give groups of about five, so here it is the density of 0
    // that keeps all points.
    m_graph.setPixelWidth(10);
    WriteIniString(IniFileName, L"Graph", L"ClipGraphDensity", L"0");
    m_graph.buildThinnedPoints(1.0);
    ASSERT_EQ(m_graph.thinnedPoints().size(), 50u);
    EXPECT_EQ(m_graph.thinnedPoints()[49], Vector3D(49, 0, 0));
}

TEST_F(GraphTest, TwoPointsLiveGiveOneLineAndTheLastPointsDot) {
    fill(2, 0);
    RunningTest running;
    draw();
    EXPECT_TRUE(m_graph.drawn());
    EXPECT_EQ(m_device.m_lines, (std::vector<Line>{{pixel(0, 0), pixel(1, 1), 128, 192, 192, 1}}));
    ASSERT_EQ(m_device.m_markers.size(), 1u);
    EXPECT_EQ(m_device.m_markers[0], pixel(1, 1));

    // Marked points draw in the graph's colour.
    m_device.m_lines.clear();
    fill(2, 1);
    m_graph.setColor({10, 20, 30, 0, false});
    draw();
    ASSERT_EQ(m_device.m_lines.size(), 1u);
    EXPECT_EQ(m_device.m_lines[0].red, 10);
}

TEST_F(GraphTest, FewerThanTwoPointsOrHiddenDrawNothing) {
    fill(1);
    draw();
    EXPECT_FALSE(m_graph.drawn());
    fill(5);
    m_graph.setVisible(false);
    draw();
    EXPECT_FALSE(m_graph.drawn());
    EXPECT_TRUE(m_device.m_stroked.empty() && m_device.m_lines.empty() && m_device.m_markers.empty());
}

TEST_F(GraphTest, TheNormalCurveIsCachedUntilPointsStepOrViewMove) {
    fill(10000);
    m_graph.setPixelWidth(1000);
    draw();
    draw();
    EXPECT_EQ(m_device.m_pathsMade, 1);
    EXPECT_EQ(m_device.m_stroked, (std::vector<std::size_t>{1001, 1001}));
    // The dot at the last point is not part of the cached path, so it is drawn again in both
    // passes.
    EXPECT_EQ(m_device.m_markers.size(), 2u);

    m_mapping.setWorldRectangle({10, 0, 10000, 10}); // a pan
    draw();
    EXPECT_EQ(m_device.m_pathsMade, 2);
    m_graph.addPoint(10000, 1, 1);
    draw();
    EXPECT_EQ(m_device.m_pathsMade, 3);
    m_graph.dropPathCache();
    draw();
    EXPECT_EQ(m_device.m_pathsMade, 4);
    EXPECT_TRUE(m_device.m_lines.empty());
}

TEST_F(GraphTest, TheStrokeKeepsEachPixelColumnsFirstLowestHighestAndLastPoint) {
    // Every point drawn, ten to a pixel column, with a zigzag of its own inside each column.
    WriteIniString(IniFileName, L"Graph", L"ClipGraphDensity", L"0");
    fill(10000);
    m_graph.setPixelWidth(1000);
    draw();
    ASSERT_EQ(m_device.m_stroked.size(), 1u);
    const std::vector<Point2>& stroked = m_device.m_strokedPoints;

    struct Column {
        std::vector<Point2> points;
        double lowest = 1e300, highest = -1e300;
    };
    const auto columns = [](const std::vector<Point2>& points) {
        std::vector<Column> found;
        for (const Point2& point : points) {
            // The empty check must come first, since back() on an empty vector is undefined. A new
            // column gets its point right below, so points.back() is valid on the next pass.
            if (found.empty() || std::floor(found.back().points.back().m_x) != std::floor(point.m_x))
                found.emplace_back();
            found.back().points.push_back(point);
            found.back().lowest = std::min(found.back().lowest, point.m_y);
            found.back().highest = std::max(found.back().highest, point.m_y);
        }
        return found;
    };
    std::vector<Point2> full;
    for (int i = 0; i < 10000; ++i)
        full.push_back(pixel(i, i % 7));
    const std::vector<Column> fullColumns = columns(full);
    const std::vector<Column> strokedColumns = columns(stroked);
    ASSERT_EQ(strokedColumns.size(), fullColumns.size());
    for (std::size_t c = 0; c < fullColumns.size(); ++c) {
        const Column& ours = strokedColumns[c];
        const Column& all = fullColumns[c];
        // Four is first, lowest, highest and last. Fewer remain where they coincide, as in a
        // column with y 0 to 6, 0, 1, 2, whose first point is also an extreme.
        ASSERT_LE(ours.points.size(), 4u) << "column " << c;
        EXPECT_EQ(ours.points.front(), all.points.front()) << "column " << c;
        EXPECT_EQ(ours.points.back(), all.points.back()) << "column " << c;
        EXPECT_EQ(ours.lowest, all.lowest) << "column " << c;
        EXPECT_EQ(ours.highest, all.highest) << "column " << c;
        // In their order along the curve.
        for (std::size_t k = 1; k < ours.points.size(); ++k)
            EXPECT_LT(ours.points[k - 1].m_x, ours.points[k].m_x) << "column " << c;
    }
    // The graph's own path keeps every point.
    EXPECT_EQ(m_graph.thinnedPoints().size(), 10000u);
}

TEST_F(GraphTest, HighlightModesDrawTheirSamplesOfTheEmphasisedRunOnly) {
    fill(1000);
    m_graph.setPixelWidth(1000); // step 1: every point
    m_graph.setRunKey(L"run-a");
    m_options.m_highlightMode = PaintOptions::kHighlightSampleRange;
    m_options.m_highlightFirstSample = 100;
    m_options.m_highlightLastSample = 200;

    // Another run is emphasised: the graph still counts as drawn but adds no highlight.
    draw(L"run-b");
    EXPECT_TRUE(m_graph.drawn());
    EXPECT_TRUE(m_device.m_lines.empty());

    draw(L"run-a");
    ASSERT_EQ(m_device.m_lines.size(), 100u);
    EXPECT_EQ(lineStarts().front(), 100);
    EXPECT_EQ(m_device.m_lines.back().to, pixel(200, 200 % 7));
    EXPECT_EQ(m_device.m_lines.back().width, 3);
    EXPECT_EQ(m_device.m_lines.back().blue, 255);

    // Ranges 10-12 and 20-21: 2 + 1 lines, none across the gap.
    m_device.m_lines.clear();
    m_options.m_highlightMode = PaintOptions::kHighlightRangesPale;
    m_options.m_highlightRangeStarts = {10, 20};
    m_options.m_highlightRangeEnds = {12, 21};
    draw();
    EXPECT_EQ(lineStarts(), (std::vector<int>{10, 11, 20}));
    EXPECT_EQ(m_device.m_lines[0].red, 192);
    m_device.m_lines.clear();
    // A range start of -1 yields no lines, even though the ends are still filled.
    m_options.m_highlightRangeStarts = {-1};
    draw();
    EXPECT_TRUE(m_device.m_lines.empty());

    // The area down to y = 0 under samples 10 to 12, closed back to its start.
    m_options.m_highlightMode = PaintOptions::kHighlightArea;
    m_options.m_highlightFirstSample = 10;
    m_options.m_highlightLastSample = 12;
    draw();
    // Six corners: the foot below sample 10, the samples with y 10 % 7 = 3, then 4 and 5, the foot
    // below sample 12, and the first foot again.
    EXPECT_EQ(m_device.m_polygon, (std::vector<Point2>{pixel(10, 0), pixel(10, 3), pixel(11, 4), pixel(12, 5),
                                                       pixel(12, 0), pixel(10, 0)}));
    EXPECT_EQ(m_device.m_polygonColour.m_transparency, 170);
    // m_stroked was not cleared in this test, so this covers all its draws: in these modes the
    // normal curve is not stroked.
    EXPECT_TRUE(m_device.m_stroked.empty());
}
