/*
 * Checks how a collection of plots merges their ranges into one pair of axes, swaps a stored plot
 * for a newer one and draws its frame, and how a plot passes its pixel size to its graph. The
 * fixture supplies graphs whose ranges are set by hand and a device that keeps the drawing calls
 * for counting. Replacing a plot needs the current test behind gKvTestPtr for the axis signs. The
 * sign functions are checked last, without the fixture.
 */
#include "GraphPlots.h"
#include "AxisDrawingSupport.h"
#include "BaseException.h"
#include "DrawingContext.h"
#include "GraphKindTables.h"
#include "GraphPrintLayout.h"
#include "PaintOptions.h"

#include <gtest/gtest.h>

using Vantrel::Geometry::Rectangle2;
using Vantrel::GraphicalObjects::DrawingContext;
using Vantrel::GraphicalObjects::Graph;
using Vantrel::GraphicalObjects::PaintOptions;
using Vantrel::Transforms::CoordinateMapping;

namespace {

// A graph with a plot range that counts its drawings and dropped paths.
class CountingGraph : public Graph {
public:
    // Writes the plot range straight into the base's fields, so a test gets an exact range without
    // adding points or recomputing.
    CountingGraph(double xMin, double xMax, double yMin, double yMax) : Graph(2) {
        m_plotXMin = xMin;
        m_plotXMax = xMax;
        m_plotYMin = yMin;
        m_plotYMax = yMax;
    }
    // Counts instead of calling the base, so m_drops tells how often a drop was asked for, whether
    // or not a path was cached.
    void dropPathCache() override { ++m_drops; }
    void draw(DrawingContext&, const PaintOptions&, const ZendalDataGuid&) override { ++m_draws; }
    int m_drops = 0;
    int m_draws = 0;
};

struct Range {
    double xMin, xMax, yMin, yMax;
    bool operator==(const Range&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Range& r) {
    return out << "x " << r.xMin << ".." << r.xMax << ", y " << r.yMin << ".." << r.yMax;
}

class GraphPlotsTest : public AxisDrawingTest {
protected:
    // The kind is stored on the plot; the graph inside is made with kind 2 whatever is passed
    // here, and the plot's pointer owns it.
    GraphPlotPtr plot(const std::wstring& name, std::int32_t runNumber, Range range, std::int32_t kind = 2) {
        return MakeCounted<GraphPlot>(
            GraphPlot::GraphPtr(new CountingGraph(range.xMin, range.xMax, range.yMin, range.yMax)), name,
            runNumber, kind);
    }
    void add(const GraphPlotPtr& p) { m_plots.addPlot(p, 2, L"Distance", 1, L"Load"); }
    // Both axes hold the same range, else the test fails.
    Range range() const {
        const GraphAxis& h = *m_plots.horizontalAxis();
        const GraphAxis& v = *m_plots.verticalAxis();
        EXPECT_EQ((Range{h.xMin(), h.xMax(), h.yMin(), h.yMax()}),
                  (Range{v.xMin(), v.xMax(), v.yMin(), v.yMax()}));
        return {m_plots.xMin(), m_plots.xMax(), m_plots.yMin(), m_plots.yMax()};
    }
    std::size_t gridLines() const {
        std::size_t count = 0;
        // Red 224 is what tells a grid line from an axis line or tick, so changing the grid colour
        // means changing this number.
        for (const AxisDevice::Call& call : m_device.of("line"))
            count += call.colour.m_red == 224;
        return count;
    }

    GraphPlots m_plots{1000.0, 600.0};
    AxisDevice m_device;
    PaintOptions m_options;
};

TEST_F(GraphPlotsTest, TheFirstPlotSetsTheRangeAndLaterOnesOnlyWidenIt) {
    EXPECT_EQ(m_plots.firstGraph(), nullptr);
    EXPECT_EQ(m_plots.firstPlotKind(), -1) << "no first graph while empty";
    add(plot(L"Run", 1, {0, 100, 0, 50}));
    add(plot(L"Run", 2, {10, 90, 5, 45}));
    EXPECT_EQ(range(), (Range{0, 100, 0, 50})) << "inside the range";
    add(plot(L"Run", 3, {10, 90, 5, 80}));
    EXPECT_EQ(range(), (Range{0, 100, 0, 80})) << "only the upper y";
    m_plots.addPlot(plot(L"Run", 4, {0, 1, 0, 1}), 3, L"Time", 4, L"Stress");
    EXPECT_EQ(m_plots.horizontalAxis()->title(), L"Time");
    EXPECT_EQ(m_plots.verticalAxis()->quantityKind(), 4) << "the last plot's titles and kinds win";
    EXPECT_EQ(m_plots.firstPlotKind(), 2);
    EXPECT_TRUE(m_plots.rangesNeedReset()) << "adding leaves the reset flag alone";
}

TEST_F(GraphPlotsTest, ReplacingAfterAResetRebuildsTheRangeFromTheFirstPlot) {
    add(plot(L"A", 1, {0, 100, 0, 50}));
    add(plot(L"B", 2, {10, 200, -5, 60}));
    add(plot(L"C", 3, {0, 50, 0, 70}));
    m_plots.resetRanges();
    const GraphPlotPtr second = plot(L"B", 2, {20, 120, 0, 55});
    ASSERT_TRUE(m_plots.replacePlot(second, 2));
    EXPECT_EQ(m_plots.plots()[1], second);
    // The old B's 200 and -5 are gone: x runs from A's 0 to the new B's 120, y from 0 to C's 70.
    EXPECT_EQ(range(), (Range{0, 120, 0, 70}));
    EXPECT_FALSE(m_plots.rangesNeedReset());
    EXPECT_EQ(m_plots.horizontalAxis()->sign(), 1.0) << "a tension test";

    // Without a reset the range only grows.
    ASSERT_TRUE(m_plots.replacePlot(plot(L"B", 2, {40, 60, 10, 20}), 2));
    // A rebuild from A, C and the narrow B would end x at 100; the 120 left by the previous B
    // shows that the range was kept.
    EXPECT_EQ(range(), (Range{0, 120, 0, 70}));
}

TEST_F(GraphPlotsTest, AReplacementMustMatchNameRunNumberAndGraphKind) {
    const GraphPlotPtr stored = plot(L"A", 1, {0, 100, 0, 50});
    add(stored);
    // Each row breaks one part of the match: kind 3 for 2, run number 2 for 1, then a lower-case
    // name, so names compare by case.
    for (const auto& [name, number, kind] : {std::tuple{L"A", 1, 3}, {L"A", 2, 2}, {L"a", 1, 2}}) {
        EXPECT_FALSE(m_plots.replacePlot(plot(name, number, {0, 500, 0, 500}, kind), kind));
        EXPECT_EQ(m_plots.plots()[0], stored);
        EXPECT_EQ(range(), (Range{0, 100, 0, 50}));
    }
    // Without a current test the swap and the range take effect, then the signs throw.
    gKvTestPtr.reset();
    EXPECT_THROW(m_plots.replacePlot(plot(L"A", 1, {0, 500, 0, 500}), 2), BaseException);
    EXPECT_EQ(range(), (Range{0, 500, 0, 500}));
}

TEST_F(GraphPlotsTest, GridLinesNeedAHundredPixelsOneWayAndTheAxesAreAlwaysDrawn) {
    add(plot(L"A", 1, {0, 100, 0, 100}));
    const struct {
        double width, height;
        std::size_t grid;
    } cases[] = {{99, 99, 0}, {100, 99, 21}, {99, 100, 21}, {1000, 600, 21}};
    for (const auto& c : cases) {
        m_device.m_calls.clear();
        CoordinateMapping mapping = Mapping({0, 0, 100, 100}, {0, 0, c.width, c.height});
        CoordinateMapping view = mapping;
        DrawingContext context(m_device, mapping);
        m_plots.drawFrame(context, m_options, 0, {}, view);
        EXPECT_EQ(gridLines(), c.grid) << c.width << " x " << c.height;
        // The remainder is 2 axis lines plus 2 x 11 ticks, and it stays 24 where the grid is left
        // out.
        EXPECT_EQ(m_device.of("line").size() - gridLines(), 24u) << "both axis lines with eleven ticks each";
    }
}

TEST_F(GraphPlotsTest, AnEmptyCollectionDrawsNothing) {
    CoordinateMapping mapping = Mapping({0, 0, 100, 100}, {0, 0, 1000, 600});
    DrawingContext context(m_device, mapping);
    const GraphPrintLayout layout;
    m_plots.drawFrame(context, m_options, 0, {}, mapping);
    m_plots.drawFrameScaled(context, m_options, 0, {}, mapping, layout);
    m_plots.drawAxisTextsScaled(context, m_options, 0, {}, mapping, layout);
    EXPECT_TRUE(m_device.m_calls.empty());
}

TEST_F(GraphPlotsTest, OnlyANewPixelWidthDropsTheCachedPath) {
    auto* const graph = new CountingGraph(0, 100, 0, 100);
    const GraphPlotPtr curve = MakeCounted<GraphPlot>(GraphPlot::GraphPtr(graph), L"A", 1, 2);
    // The drop counts are running totals. The first step causes none because a fresh graph already
    // has a pixel width of 100; going from 300 to 500 high keeps the path, and going from 100 to
    // 200 wide drops it once.
    const struct {
        double width, height;
        int drops;
    } steps[] = {{100, 300, 0}, {100, 500, 0}, {200, 500, 1}, {200, 500, 1}};
    int draws = 0;
    for (const auto& step : steps) {
        CoordinateMapping mapping = Mapping({0, 0, 100, 100}, {0, 0, step.width, step.height});
        DrawingContext context(m_device, mapping);
        curve->draw(context, m_options, {});
        EXPECT_EQ(graph->pixelHeight(), step.height);
        EXPECT_EQ(graph->pixelWidth(), step.width);
        EXPECT_EQ(graph->m_drops, step.drops) << step.width << " x " << step.height;
        EXPECT_EQ(graph->m_draws, ++draws);
    }
    // A null graph pointer is allowed: the range getter answers 0 instead of reading through it.
    const GraphPlot empty({}, L"B", 2, 2);
    EXPECT_EQ(empty.xMax(), 0.0) << "a plot without a graph has no range";
}

TEST(GraphSigns, CompressionTurnsTheAxesThatCarryLoadDistanceStressOrStrain) {
    // Rows hold the kind, then the two signs expected under compression. Kind 2 turns both axes,
    // kind 0 just the vertical one, kinds 6 and 7 neither, and kinds 8 and -1 give 0.
    const struct {
        std::int32_t kind;
        double horizontal, vertical;
    } compressing[] = {{0, 1, -1}, {1, 1, -1}, {2, -1, -1}, {3, -1, -1}, {4, 1, -1},
                       {5, 1, -1}, {6, 1, 1},  {7, 1, 1},   {8, 0, 0},   {-1, 0, 0}};
    for (const auto& c : compressing) {
        EXPECT_EQ(GraphHorizontalSign(c.kind, -1), c.horizontal) << c.kind;
        EXPECT_EQ(GraphVerticalSign(c.kind, -1), c.vertical) << c.kind;
        EXPECT_EQ(GraphHorizontalSign(c.kind, 1), 1.0);
        EXPECT_EQ(GraphVerticalSign(c.kind, 1), 1.0);
    }
}

} // namespace
