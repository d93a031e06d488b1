#pragma once

#include "AnnotationListSupport.h"
#include "GoldenImage.h"
#include "Graph.h"
#include "GraphDragState.h"
#include "GraphWindow.h"
#include "NimbralOSXPDeviceContext.h"

#include <cmath>
#include <vector>

// A current test with its annotation list and a graph window of 520 x 410 pixels, laid out by a first
// drawing: the plot area is (80, 50) to (480, 350) and the data box (0, 0) - (100, 50), so a world unit
// is 4 pixels across and 6 pixels up; the device point (280, 200) is the world point (50, 25).
class GraphWindowTest : public AnnotationListTest {
protected:
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 410;
    static constexpr NimbralOSColor kCurve{200, 0, 200, 0, false};

    void SetUp() override {
        AnnotationListTest::SetUp();
        ResetGraphGestureState();
        RePlacePinnedBoxes = false;
        m_window = MakeCounted<GraphWindow>(0, 0, kWidth, kHeight);
        m_window->addPlot(plot(100.0, 50.0), 2, L"Distance", 1, L"Load");
        paint(*m_window);
    }
    void TearDown() override {
        m_window.reset();
        ResetGraphGestureState();
        RePlacePinnedBoxes = false;
        AnnotationListTest::TearDown();
    }

    // A parabola from (0, 0) to the far corner, drawn in the curve colour.
    static GraphPlotPtr plot(double xMax, double yMax, std::int32_t runNumber = 1) {
        GraphPlot::GraphPtr graph(new Vantrel::GraphicalObjects::Graph(2));
        graph->clear();
        for (int i = 0; i <= 100; ++i)
            graph->addPoint(xMax * i / 100.0, yMax * i * i / 10000.0, 0);
        graph->resetPlotRange();
        graph->setRunColour(kCurve);
        return MakeCounted<GraphPlot>(graph, L"Batch", runNumber, 2);
    }
    // A screen drawing of the window onto the surface (a scratch one by default).
    void paint(GraphWindow& window, TestSurface* surface = nullptr) {
        TestSurface scratch(kWidth, kHeight);
        TestSurface& target = surface ? *surface : scratch;
        window.draw(GraphWindow::DeviceContext(new NimbralOSXPDeviceContext(target.surface())));
    }

    struct Step {
        int kind;
        int x;
        int y;
        int wheelDelta = 0;
    };
    // The event at the window point; true when the window consumed it.
    static bool send(GraphWindow& window, const Step& step) {
        ZendalLayoutEvent event(step.kind, step.x, step.y);
        event.setWheelDelta(step.wheelDelta);
        return window.handleInput(event, nullptr);
    }
    bool send(const Step& step) { return send(*m_window, step); }
    bool send(const std::vector<Step>& steps) {
        bool consumed = false;
        for (const Step& step : steps)
            consumed = send(step);
        return consumed;
    }
    Vantrel::Geometry::Rectangle2 view() const { return m_window->viewMapping().m_worldRectangle; }

    static constexpr int kDown = ZendalLayoutEvent::kLeftDown;
    static constexpr int kUp = ZendalLayoutEvent::kLeftUp;
    static constexpr int kMove = ZendalLayoutEvent::kPointerMove;
    static constexpr int kRightDown = ZendalLayoutEvent::kRightDown;
    static constexpr int kRightUp = ZendalLayoutEvent::kRightUp;
    static constexpr int kWheel = ZendalLayoutEvent::kWheel;
    static constexpr int kDoubleClick = ZendalLayoutEvent::kLeftDoubleClick;
    // A box from the middle (50, 25) to the point (80, 8.33) 36 pixels above (400, 336): the world
    // rectangle (50, 8.33) - (80, 25), 120 by 100 pixels.
    static std::vector<Step> BoxZoom() { return {{kDown, 280, 200}, {kMove, 400, 336}, {kUp, 400, 336}}; }

    SmartCountedPtr<GraphWindow> m_window;
};

inline ::testing::AssertionResult SameRectangle(const Vantrel::Geometry::Rectangle2& actual,
                                                const Vantrel::Geometry::Rectangle2& expected) {
    const double tolerance = 1e-3;
    if (std::fabs(actual.m_x - expected.m_x) < tolerance && std::fabs(actual.m_y - expected.m_y) < tolerance &&
        std::fabs(actual.m_width - expected.m_width) < tolerance &&
        std::fabs(actual.m_height - expected.m_height) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.m_x << ", " << actual.m_y << ", " << actual.m_width
                                         << ", " << actual.m_height << ") instead of (" << expected.m_x << ", "
                                         << expected.m_y << ", " << expected.m_width << ", " << expected.m_height
                                         << ")";
}
