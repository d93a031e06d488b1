/*
 * Drives a graph window with mouse input and checks what reaches a screen surface, a PDF page or a
 * recording graph. Screen painting and printing share the window's mappings: a print lays them out
 * for the page, shows the whole data and asks for a view reset, which the next paint carries out
 * along with the return to the screen layout. Further tests cover a page without width and the
 * extra curve drawings that a selected annotation brings.
 */
#include "GraphWindowSupport.h"
#include "PaintOptions.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

using Vantrel::Geometry::Rectangle2;

namespace {

// Looks for red and blue both well above green instead of one exact colour, so curve pixels
// blended with a light background count too: 0xFF96FF passes (255 > 150 + 40), while grey and pure
// blue do not.
bool CurveInk(std::uint32_t rgb) {
    const int red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return red > green + 40 && blue > green + 40;
}

bool BlueInk(std::uint32_t rgb) {
    const int red = (rgb >> 16) & 0xFF, blue = rgb & 0xFF;
    return blue > red + 100;
}

// What pdfinfo says of the file.
std::string PdfInfo(const std::string& path) {
    std::string out;
    // Error output is joined in, so a failing or absent pdfinfo shows in the message of the
    // caller's assertion; a pipe that cannot open gives an empty string.
    if (FILE* pipe = popen(("pdfinfo '" + path + "' 2>&1").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

} // namespace

TEST_F(GraphWindowTest, AZoomedWindowWithABoxInProgressMatchesItsReferenceImage) {
    send(BoxZoom());
    send({kDown, 280, 200});
    // No release follows, so the box is still being dragged when the window is painted.
    send({kMove, 400, 336});
    TestSurface surface(kWidth, kHeight);
    paint(*m_window, &surface);

    int curvePixels = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!CurveInk(surface.rgb(x, y)))
                continue;
            ++curvePixels;
            ASSERT_TRUE(x >= 80 && x < 480 && y >= 50 && y < 350) << "curve outside the plot area at " << x << ", " << y;
        }
    // Without this a blank image would pass the loop above.
    EXPECT_GT(curvePixels, 100) << "the curve crosses the zoomed view";
    // The box runs from the press (280, 200) to 36 pixels above the pointer (400, 300).
    for (const auto& [x, y] : {std::pair{340, 200}, {340, 300}, {280, 250}, {400, 250}})
        EXPECT_TRUE(BlueInk(surface.rgb(x, y)) || BlueInk(surface.rgb(x - 1, y - 1))) << x << ", " << y;
    EXPECT_EQ(CompareWithGolden(surface, "graph_window_zoomed_with_box"), "");
}

TEST_F(GraphWindowTest, ScreenAndPrintRunTheAnnotationPassesInTheirOrders) {
    std::vector<FakeTool::Pass> passes;
    addTool(L"T")->m_passes = &passes;
    paint(*m_window);
    // Empties the shared list after reading it, so the second check sees the print passes alone.
    // The orders differ just in the last layer: 30 on screen, 40 in print.
    const auto layers = [&] {
        std::vector<std::int32_t> found;
        for (const FakeTool::Pass& pass : passes)
            found.push_back(pass.layer);
        passes.clear();
        return found;
    };
    EXPECT_EQ(layers(), (std::vector<std::int32_t>{-1, 200, 0, 15, 10, 20, 30}));

    TestSurface surface(kWidth, kHeight);
    m_window->drawOverlay(GraphWindow::DeviceContext(new NimbralOSXPDeviceContext(surface.surface())),
                          GraphPrintLayout{1.0, 0, 0, 520, 800, 20, 100});
    EXPECT_EQ(layers(), (std::vector<std::int32_t>{-1, 200, 0, 15, 10, 20, 40}));
}

TEST_F(GraphWindowTest, APrintPassWritesAPageAndTheNextScreenDrawingTakesTheScreenBack) {
    send(BoxZoom());
    const std::string path = (std::filesystem::path(dataDir()) / "graph.pdf").string();
    cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), 595, 842);
    {
        const GraphWindow::DeviceContext dc(new NimbralOSXPDeviceContext(pdf));
        // A null layout makes drawOverlay rely on a published print area, and none exists yet; the
        // area object made next publishes one until the block ends.
        m_window->drawOverlay(dc, nullptr);
        EXPECT_FALSE(graphViewResetRequested) << "no print area published: nothing printed";
        const GraphPrintArea area(GraphPrintLayout{2.0, 0, 0, 595, 842, 20, 100});
        m_window->drawOverlay(dc, nullptr);
    }
    // Finishing writes out the rest of the PDF, so it must come before pdfinfo reads the file; the
    // block above has already released its drawing context.
    cairo_surface_finish(pdf);
    cairo_surface_destroy(pdf);
    EXPECT_EQ(GraphPrintArea::current(), nullptr);
    const std::string info = PdfInfo(path);
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // 6 is the length of "Pages:", and stoi skips the blanks after it. One page also shows that
    // the first drawOverlay call added none.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;

    EXPECT_TRUE(graphViewResetRequested);
    EXPECT_EQ(GraphFontSize(), GraphFontSizeSetting()) << "the font size is put back";
    // (842 - 100 - 20 - 0 - 20) x 520 / 595 = 613 pixels high, 140 of them margins.
    EXPECT_TRUE(SameRectangle(m_window->fullMapping().m_deviceRectangle, {80, 50, 400, 473}));
    EXPECT_TRUE(SameRectangle(view(), {0, 0, 100, 50})) << "print shows the whole data";

    send(BoxZoom());
    paint(*m_window);
    for (GraphWindow::Mapping* mapping : {&m_window->fullMapping(), &m_window->axisMapping(), &m_window->viewMapping()})
        EXPECT_TRUE(SameRectangle(mapping->m_deviceRectangle, {80, 50, 400, 300}));
    EXPECT_TRUE(SameRectangle(view(), {0, 0, 100, 50})) << "the reset wins over the zoom made after the print";
    EXPECT_FALSE(graphViewResetRequested);
}

TEST_F(GraphWindowTest, APageWithoutWidthPrintsNothing) {
    send(BoxZoom());
    TestSurface surface(kWidth, kHeight);
    // Left and right are both 100, so the page is 0 wide; the zoomed view and the reset flag must
    // stay as they were.
    m_window->drawOverlay(GraphWindow::DeviceContext(new NimbralOSXPDeviceContext(surface.surface())),
                          GraphPrintLayout{1.0, 100, 0, 100, 800, 20, 100});
    EXPECT_FALSE(graphViewResetRequested);
    EXPECT_TRUE(SameRectangle(view(), {50, 25.0 - 50.0 / 3.0, 30, 50.0 / 3.0})) << "the screen view is kept";
    for (int y = 0; y < kHeight; y += 5)
        for (int x = 0; x < kWidth; x += 5)
            ASSERT_FALSE(surface.inked(x, y)) << x << ", " << y;
}

namespace {

// Keeps the highlight of every drawing.
class HighlightRecordingGraph : public Vantrel::GraphicalObjects::Graph {
public:
    HighlightRecordingGraph() : Graph(2) {
        m_plotXMax = 100;
        m_plotYMax = 50;
    }
    void draw(Vantrel::GraphicalObjects::DrawingContext&, const Vantrel::GraphicalObjects::PaintOptions& options,
              const ZendalDataGuid&) override {
        // Adds one entry per draw, so the order of the entries is the order of the window's
        // passes.
        m_drawings.push_back({options.m_highlightMode, options.m_highlightRangeStarts, options.m_highlightRangeEnds,
                              options.m_highlightFirstSample, options.m_highlightLastSample});
    }
    struct Drawing {
        std::int32_t mode;
        std::vector<double> starts, ends;
        std::int32_t first, last;
        bool operator==(const Drawing&) const = default;
    };
    std::vector<Drawing> m_drawings;
};

// A selected annotation on graph kind 2 with markers over two ranges and a result span.
class OverlayAnnotation : public TestAnnotation {
public:
    OverlayAnnotation() { m_boxKind = 2; }
    bool getMarkers(std::int32_t& mode, std::vector<double>& starts, std::vector<double>& ends) const override {
        mode = 5;
        starts = {10, 40};
        ends = {20, 60};
        return true;
    }
    bool getResultSpan(std::int32_t& mode, double& first, double& last) const override {
        mode = 3;
        first = 12;
        last = 18;
        return true;
    }
};

} // namespace

TEST_F(GraphWindowTest, TheSelectedToolsOverlaysRedrawTheCurvesOnScreenAndInPrint) {
    auto* const graph = new HighlightRecordingGraph;
    GraphWindow window(0, 0, kWidth, kHeight);
    window.addPlot(MakeCounted<GraphPlot>(GraphPlot::GraphPtr(graph), L"Batch", 1, 2), 2, L"Distance", 1, L"Load");
    SmartCountedPtr<OverlayAnnotation> annotation(new OverlayAnnotation);
    list().addAnnotation(annotation);

    using Drawing = HighlightRecordingGraph::Drawing;
    const std::vector<Drawing> plain = {{0, {}, {}, -1, -1}};
    // Selection adds passes after the plain one rather than altering it: first the markers with
    // mode 5, then the result span with mode 3, whose 12 and 18 arrive as whole sample numbers.
    const std::vector<Drawing> highlighted = {
        {0, {}, {}, -1, -1}, {5, {10, 40}, {20, 60}, -1, -1}, {3, {}, {}, 12, 18}};
    paint(window);
    EXPECT_EQ(graph->m_drawings, plain) << "not selected";

    annotation->setSelected(true);
    graph->m_drawings.clear();
    paint(window);
    EXPECT_EQ(graph->m_drawings, highlighted) << "screen";

    graph->m_drawings.clear();
    TestSurface surface(kWidth, kHeight);
    window.drawOverlay(GraphWindow::DeviceContext(new NimbralOSXPDeviceContext(surface.surface())),
                       GraphPrintLayout{1.0, 0, 0, 520, 800, 20, 100});
    EXPECT_EQ(graph->m_drawings, highlighted) << "print";
}
