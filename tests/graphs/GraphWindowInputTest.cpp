/*
 * Feeds scripted pointer and finger events to a graph window and compares the world rectangle it
 * shows afterwards, along with the gesture state that windows share, the flags on the selected run
 * and the annotation list. The fixture has painted the window once, so pixel positions already map
 * to the data box. A box's moving corner, a vertical axis drag and the wheel act 36 pixels above
 * the given y, while presses and pans use it as it is. Drags live in global state, so a script
 * that stops in mid-drag needs a fresh setup before the next one.
 */
#include "GraphWindowSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using Vantrel::Geometry::Rectangle2;

namespace {

const Rectangle2 kWhole{0, 0, 100, 50};
// The view after BoxZoom(): the corner (400, 336) counts as (400, 300), which is x (400 - 80) / 4
// = 80 and y (350 - 300) / 6 = 8.33. From the press at (50, 25) that leaves 30 units across and 50
// / 3 up.
const Rectangle2 kZoomed{50, 25.0 - 50.0 / 3.0, 30, 50.0 / 3.0};

} // namespace

TEST_F(GraphWindowTest, EventScriptsGiveTheExpectedViews) {
    const std::vector<Step> zoom = BoxZoom();
    // Puts the box zoom in front of a script, because a pan has no room while the whole data
    // shows. After it a pixel is 30 / 400 = 0.075 units across and 0.0556 units up.
    const auto afterZoom = [&](std::vector<Step> steps) {
        steps.insert(steps.begin(), zoom.begin(), zoom.end());
        return steps;
    };
    // A wheel step inward divides the view's size by 1.02: 100 units become 98.04, and with the
    // middle held the left edge lands at 50 - 49.02 = 0.98.
    const double in = 1.0 / 1.02;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Rectangle2 expected;
        bool lastConsumed;
    };
    // In the first script the offsets 3 and 4 make a distance of exactly 5. For the wheel off the
    // middle, (180, 136) acts at (180, 100), the world point (25, 41.67), which is where 125 / 3
    // comes from.
    const Case cases[] = {
        {"a press with a move of 5 pixels makes no box", {{kDown, 280, 200}, {kMove, 283, 204}, {kUp, 283, 204}},
         kWhole, true},
        {"a box 8 pixels wide does not zoom", {{kDown, 280, 200}, {kMove, 288, 300}, {kUp, 288, 300}}, kWhole, true},
        {"a box zooms onto its world rectangle", zoom, kZoomed, true},
        // 720 pixels right is 54 units left, past the data's left edge; 100 up moves 5.56 units down.
        {"a pan stops at the data box", afterZoom({{kRightDown, 280, 200}, {kMove, 1000, 100}, {kRightUp, 1000, 100}}),
         {0, kZoomed.m_y - 100.0 / 18.0, 30, kZoomed.m_height}, true},
        // Axis drags scale by the full mapping: 40 pixels are 10 units across.
        {"a horizontal axis drag", afterZoom({{kDown, 280, 380}, {kMove, 320, 380}}),
         {60, kZoomed.m_y, 30, kZoomed.m_height}, true},
        // The first step measures from the press to 36 pixels above the pointer: 6 units up.
        {"a vertical axis drag jumps 36 pixels at once", afterZoom({{kDown, 40, 200}, {kMove, 40, 200}}),
         {50, kZoomed.m_y + 6.0, 30, kZoomed.m_height}, true},
        {"wheel +120 over the middle zooms in by 1.02",
         {{kWheel, 280, 236, 120}},
         {50 - 50 * in, 25 - 25 * in, 100 * in, 50 * in},
         true},
        {"wheel -120 zooms out by 1.02 without a clamp", {{kWheel, 280, 236, -120}}, {-1, -0.5, 102, 51}, true},
        // The world point under the pointer stays under it.
        {"wheel off the middle keeps the point under the pointer",
         {{kWheel, 180, 136, 120}},
         {25 - 25 * in, 125.0 / 3.0 * (1 - in), 100 * in, 50 * in},
         true},
        {"wheel over the horizontal axis zooms x only", {{kWheel, 280, 396, 120}}, {50 - 50 * in, 0, 100 * in, 50}, true},
        {"wheel over the vertical axis zooms y only", {{kWheel, 60, 236, 120}}, {0, 25 - 25 * in, 100, 50 * in}, true},
        {"wheel in the corner changes nothing", {{kWheel, 60, 396, 120}}, kWhole, true},
        {"wheel during a drag is passed on", {{kRightDown, 280, 200}, {kWheel, 280, 236, 120}}, kWhole, false},
        {"a double click during a pan shows the whole data",
         afterZoom({{kRightDown, 280, 200}, {kMove, 300, 220}, {kDoubleClick, 300, 220}}), kWhole, true},
        {"a right release without a drag is passed on", {{kRightUp, 280, 200}}, kWhole, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Some scripts end with their drag still active, and the expected views assume an unzoomed
        // start. The framework has already run SetUp once, so TearDown comes first; the last SetUp
        // is undone by the framework's own TearDown.
        TearDown();
        SetUp();
        // The answer is that of the last step alone, so an earlier step that was passed on does
        // not show here.
        EXPECT_EQ(send(test.steps), test.lastConsumed);
        EXPECT_TRUE(SameRectangle(view(), test.expected));
    }
}

TEST_F(GraphWindowTest, GesturesMoveThroughTheSharedStateAndFlagTheSelectedRun) {
    auto run = MakeCounted<KvRun>();
    run->setSelected(1);
    // The gestures find the run through the current test's list, so it has to be there before the
    // first event.
    gKvTestPtr->runs().push_back(run);

    EXPECT_FALSE(send({kDown, 280, 200})) << "a press on the plot starts a box and is passed on";
    EXPECT_EQ(GraphDragState, DragZoomBox);
    EXPECT_TRUE(IsGraphDragActive());
    EXPECT_TRUE(send({kMove, 283, 204}));
    EXPECT_EQ(m_window->zoomBox().m_width, 0.0) << "within 5 pixels of the press";
    EXPECT_TRUE(send({kUp, 283, 204}));
    EXPECT_FALSE(IsGraphDragActive());
    EXPECT_FALSE(run->needsGraphs()) << "no zoom, no rebuild";

    send(BoxZoom());
    EXPECT_TRUE(run->needsGraphs()) << "a zoom rebuilds the selected run's plots";
    EXPECT_TRUE(RePlacePinnedBoxes);

    // The zoom left the flag set. Once cleared, it can only come back through the wheel event,
    // which lies left of and below the plot and so changes neither axis.
    run->setNeedsGraphs(false);
    EXPECT_TRUE(send({kWheel, 60, 396, 120}));
    EXPECT_TRUE(graphWheelZoomed) << "also when nothing zooms";
    EXPECT_TRUE(run->needsGraphs());
}

TEST_F(GraphWindowTest, TwoFingersPanTheViewWithinTheData) {
    send(BoxZoom());
    ZendalLayoutEvent down(ZendalLayoutEvent::kSecondFingerDown, 280, 200);
    EXPECT_TRUE(m_window->handleInput(down, nullptr));
    EXPECT_EQ(GraphDragState, DragTwoFinger);
    ZendalLayoutEvent move(ZendalLayoutEvent::kTwoFingerMove, 0, 0, 5, 5);
    // The pan follows the screen point and not the event's own (0, 0): measured from the second
    // finger's (280, 200), this is 20 right and 10 up.
    move.setScreenPoint(300, 190);
    EXPECT_TRUE(m_window->handleInput(move, nullptr));
    // 20 pixels right are 1.5 units left, 10 up are 0.56 units down.
    EXPECT_TRUE(SameRectangle(view(), {48.5, kZoomed.m_y - 10.0 / 18.0, 30, kZoomed.m_height}));
    // 5300 pixels to the left would be about 397 units, but a view 30 wide can start at 100 - 30 =
    // 70 at most.
    move.setScreenPoint(-5000, 190);
    m_window->handleInput(move, nullptr);
    EXPECT_EQ(view().m_x, 70.0) << "held at the right edge of the data";

    const ZendalLayoutEvent up(ZendalLayoutEvent::kTwoFingerEnd, 0, 0);
    EXPECT_TRUE(m_window->handleInput(up, nullptr));
    EXPECT_EQ(GraphDragState, DragNone);
    EXPECT_FALSE(m_window->handleInput(up, nullptr)) << "no two-finger gesture left";
    EXPECT_FALSE(m_window->handleInput(move, nullptr));
}

TEST_F(GraphWindowTest, ADragBegunInOneWindowEndsInAnother) {
    auto other = MakeCounted<GraphWindow>(0, 0, kWidth, kHeight);
    other->addPlot(plot(100.0, 50.0), 2, L"Distance", 1, L"Load");
    paint(*other);
    send({kRightDown, 280, 200});
    EXPECT_TRUE(send(*other, {kMove, 380, 200})) << "the other window pans with the shared state";
    EXPECT_TRUE(SameRectangle(other->viewMapping().m_worldRectangle, kWhole)) << "clamped: the whole data shows";
    EXPECT_TRUE(send(*other, {kRightUp, 380, 200}));
    EXPECT_FALSE(IsGraphDragActive());

    // The box rectangle belongs to the window that got the press and the move; only the drag state
    // is shared. A release elsewhere therefore ends the drag but finds no rectangle to zoom onto.
    send({kDown, 280, 200});
    send({kMove, 400, 336});
    EXPECT_TRUE(send(*other, {kUp, 400, 336})) << "the release ends the box in the other window";
    EXPECT_FALSE(IsGraphDragActive());
    EXPECT_TRUE(SameRectangle(view(), kWhole)) << "the first window's box is its own";
    EXPECT_TRUE(SameRectangle(other->viewMapping().m_worldRectangle, kWhole)) << "the other had no box";
}

TEST_F(GraphWindowTest, TheViewSurvivesRedrawingUntilTheDataGrows) {
    send(BoxZoom());
    paint(*m_window);
    EXPECT_TRUE(SameRectangle(view(), kZoomed)) << "same data: the zoom stays";

    m_window->resetRanges();
    // The plot to replace is looked up by its run number. plot() uses run 1 by default, as the
    // fixture's curve does, so the wider curve takes its place.
    EXPECT_TRUE(m_window->replacePlot(plot(120.0, 50.0), 2));
    paint(*m_window);
    EXPECT_TRUE(SameRectangle(view(), {0, 0, 120, 50})) << "grown data: the view shows all of it";
    EXPECT_TRUE(SameRectangle(m_window->dataBox(), {0, 0, 120, 50}));
    EXPECT_FALSE(m_window->replacePlot(plot(120.0, 50.0, 7), 2)) << "no plot of run 7";

    send(BoxZoom());
    // The request is a global flag that the next drawing obeys and clears.
    graphViewResetRequested = true;
    paint(*m_window);
    EXPECT_TRUE(SameRectangle(view(), {0, 0, 120, 50})) << "a requested reset";
    EXPECT_FALSE(graphViewResetRequested);
}

TEST_F(GraphWindowTest, ALiveCurveGrowingBetweenRebuildsShowsTheWholeDataAgain) {
    send(BoxZoom());
    paint(*m_window);
    ASSERT_TRUE(SameRectangle(view(), kZoomed));

    // A running test's graph grows without its plot being replaced.
    const GraphPlot::GraphPtr& graph = m_window->plots()->plots().front()->graph();
    // The point lies beyond (100, 50) in both directions, and extendPlotRange takes it into the
    // graph's range. The window is not told, so its next drawing has to notice the larger range
    // and drop the zoom.
    graph->addPoint(150.0, 80.0, 0);
    graph->extendPlotRange();
    paint(*m_window);
    EXPECT_TRUE(SameRectangle(view(), {0, 0, 150, 80}));
    EXPECT_TRUE(SameRectangle(m_window->dataBox(), {0, 0, 150, 80}));
}

TEST_F(GraphWindowTest, APressBelowAndLeftOfThePlotAsksForTheGraphInformation) {
    // The press is 40 pixels left of the plot area and 30 below it. It starts no drag, and the 101
    // points are those of the fixture's curve, i = 0 to 100.
    EXPECT_FALSE(send({kDown, 40, 380}));
    EXPECT_EQ(GraphDragState, DragNone);
    EXPECT_EQ(graphInfoPointCount, 101);
    ASSERT_EQ(postedIds(), std::vector<std::wstring>{L"ShowGraphInfo"});
}

TEST_F(GraphWindowTest, WithoutACurrentTestNothingIsTakenOrDrawn) {
    gKvTestPtr.reset();
    for (const Step& step : std::vector<Step>{{kDown, 280, 200}, {kWheel, 280, 200, 120}, {kDoubleClick, 280, 200}})
        EXPECT_FALSE(send(step)) << step.kind;
    EXPECT_FALSE(IsGraphDragActive());
    EXPECT_EQ(m_window->handleEvent(ZendalDataGuid(L"CreateVisualTool"), 300, {}, {}, {}, {}, {}),
              GraphWindow::kNotHandled);
    TestSurface surface(kWidth, kHeight);
    paint(*m_window, &surface);
    // A step of 7 in both directions tests 75 x 59 points instead of all 213200 pixels.
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7)
            ASSERT_FALSE(surface.inked(x, y)) << x << ", " << y;
}

TEST_F(GraphWindowTest, OnlyPointerKindsAreAccepted) {
    const int taken[] = {1, 2, 3, 4, 5, 6, 7, 8, 12, 17};
    for (int kind = 0; kind <= 26; ++kind) {
        const bool expected = std::find(std::begin(taken), std::end(taken), kind) != std::end(taken);
        // The point (-500, -500) is far outside the window, so the answer can only depend on the
        // kind.
        EXPECT_EQ(m_window->acceptsPointerEvent(ZendalLayoutEvent(kind, -500, -500)), expected) << kind;
    }
}

TEST_F(GraphWindowTest, ANamedEventCreatesTheArmedToolAndTravelsOn) {
    addSelectedRun({{0, 0}, {50, 25}, {100, 50}});
    arm(6);
    // The event makes the tool and is still answered as not handled, so that other windows are
    // offered it too.
    EXPECT_EQ(m_window->handleEvent(ZendalDataGuid(L"CreateVisualTool"), 300, {}, {}, {}, {}, {}),
              GraphWindow::kNotHandled);
    ASSERT_EQ(m_made.size(), 1u);
    EXPECT_EQ(list().annotations().size(), 1u);
    EXPECT_EQ(toolKind(), 0) << "the tool is made once";
}

TEST_F(GraphWindowTest, TheAnnotationCommandsChangeTheListAndRefreshTheDesktop) {
    struct Case {
        const char* name;
        void (*command)();
        std::size_t left;
        int refreshes;
        bool selected;
    };
    const Case cases[] = {
        {"clear", ClearGraphAnnotations, 0, 1, false},
        {"prune", PruneGraphAnnotations, 1, 0, false},
        {"delete selected", DeleteSelectedGraphAnnotations, 2, 1, false},
        {"deselect all", DeselectAllGraphAnnotations, 3, 1, false},
        {"update the selection flag", UpdateAnnotationSelectionFlag, 3, 1, true},
        {"remove temporary markers", RemoveTemporaryMarkers, 3, 1, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The commands all meet the same three tools: A locked, B selected, C neither. Clearing
        // takes the locked one as well, while deleting the selected takes B and leaves 2.
        list().clear();
        m_host.m_refreshes = 0;
        addTool(L"A")->m_locked = 1;
        addTool(L"B")->setSelected(true);
        addTool(L"C");
        // Set last, after B was selected, so that a true flag afterwards can only come from the
        // command itself.
        m_toolState.setAnnotationSelected(false);
        test.command();
        EXPECT_EQ(list().annotations().size(), test.left);
        EXPECT_EQ(m_host.m_refreshes, test.refreshes);
        EXPECT_EQ(m_toolState.annotationSelected(), test.selected);
    }

    addTool(L"D");
    m_host.m_refreshes = 0;
    gKvTestPtr.reset();
    DeleteSelectedGraphAnnotations();
    EXPECT_EQ(m_host.m_refreshes, 0) << "nothing without a current test";
}
