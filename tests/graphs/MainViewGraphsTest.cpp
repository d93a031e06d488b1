/*
 * Drives the graph pane the way its host does: a test changes the current test's runs and views,
 * tick() builds the tabs and view windows from them, and then pointer events, named commands,
 * drawing, printing or copying act on the result. A tick clears the dirty flag, so later changes
 * to runs or views are usually followed by setGraphsDirty(true) and another tick. Tab rectangles,
 * titles, view windows and the active index are shared outside the pane, which is why the fixture
 * clears them. Probes and recorders stand in for the graphs, the drawing context and the clipboard
 * to show what reached them.
 */
#include "MainViewGraphs.h"
#include "AnnotationListSupport.h"
#include "CurrentGraphKind.h"
#include "Graph.h"
#include "GraphDragState.h"
#include "GraphWindow.h"
#include "MassChannelSetting.h"
#include "NimbralOSXPDeviceContext.h"
#include "ZendiTextManager.h"
#include "RunExportServices.h"
#include "RunLoadQueue.h"
#include "RunWorkers.h"
#include "RunsLoadingCount.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using Event = ZendalLayoutEvent;
using Kinds = std::vector<std::int32_t>;

// A main object that also keeps what reached the clipboard, or refuses it.
class ClipboardOSMain : public AnnotationOSMain {
public:
    // A refused image is not kept, so the number of images tells whether a copy arrived.
    bool setClipboardImage(const ClipboardImage& image) override {
        if (m_refuses)
            return false;
        m_images.push_back(image);
        return true;
    }
    bool m_refuses = false;
    std::vector<ClipboardImage> m_images;
};

// The drawing calls the pane itself makes; everything else is drawn into a picture of its own.
class PaneRecordingContext : public NimbralOSXPDeviceContext {
public:
    PaneRecordingContext() : NimbralOSXPDeviceContext(Surface()) {}
    // Static, because the constructor needs the surface before its own object exists. It is made
    // once and kept until the program ends, so it outlives the recording contexts that share it.
    static cairo_surface_t* Surface() {
        static cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2000, 2000);
        return surface;
    }

    // What a to d hold depends on op: left, top, right and bottom for texts and phrases, x, y and
    // radius for a dot. The transform calls leave them at 0, and only setTransform fills the
    // matrix, in the order of its arguments.
    struct Call {
        std::string op;
        int a = 0, b = 0, c = 0, d = 0;
        std::wstring text;
        std::vector<double> matrix;
    };
    // The text, phrase and dot calls are recorded without being passed on, so they leave nothing
    // on the surface and a test can compare keys and positions instead of pixels.
    void drawPhraseCentred(int left, int top, int right, int bottom, NimbralOSColor, const ZendalDataGuid& key,
                           Style) override {
        m_calls.push_back({"phrase", left, top, right, bottom, key.text(), {}});
    }
    // The alignment goes into the op's name, so a test that compares op also checks the alignment.
    void drawPhraseWrapped(int left, int top, int right, int bottom, NimbralOSColor, const ZendalDataGuid& key,
                           Style, bool leftAligned) override {
        m_calls.push_back({leftAligned ? "wrapped phrase" : "centred wrapped phrase", left, top, right, bottom,
                           key.text(), {}});
    }
    void drawTextCentred(int left, int top, int right, int bottom, NimbralOSColor, const std::wstring& text,
                         Style) override {
        m_calls.push_back({"text", left, top, right, bottom, text, {}});
    }
    void fillCircleSmooth(int x, int y, int radius, NimbralOSColor) override {
        m_calls.push_back({"dot", x, y, radius, 0, {}, {}});
    }
    // Transform calls are recorded and passed on as well: the context has to keep its real state,
    // or a later restore would have no matching save.
    void saveTransform() override {
        m_calls.push_back({"saveTransform", 0, 0, 0, 0, {}, {}});
        NimbralOSXPDeviceContext::saveTransform();
    }
    void setTransform(double xx, double yx, double xy, double yy, double x0, double y0) override {
        m_calls.push_back({"setTransform", 0, 0, 0, 0, {}, {xx, yx, xy, yy, x0, y0}});
        NimbralOSXPDeviceContext::setTransform(xx, yx, xy, yy, x0, y0);
    }
    void restoreTransform() override {
        m_calls.push_back({"restoreTransform", 0, 0, 0, 0, {}, {}});
        NimbralOSXPDeviceContext::restoreTransform();
    }

    std::vector<std::string> ops() const {
        std::vector<std::string> ops;
        for (const Call& call : m_calls)
            ops.push_back(call.op);
        return ops;
    }
    std::vector<Call> m_calls;
};

// Unit labels of our choosing: none for time.
class FixedUnits : public RunExportServices {
public:
    // Kinds without a label give an empty text. The axis label test relies on it for time (3),
    // strain (5) and stress (4).
    std::wstring unitLabelForKind(std::int32_t kind) override {
        switch (kind) {
        case 1: return L"N";
        case 2: return L"mm";
        case 35: return L"g";
        default: return {};
        }
    }
};

// A sample step with both a cross-section and a gauge length.
class GeometryQueries : public DirectedQueries {
public:
    // With both answers true the default views change from kinds 2, 1, 0 to kinds 3, 4, 5.
    bool sampleStepHasCrossSection() const override { return true; }
    bool sampleStepHasGaugeLength() const override { return true; }
};

// A window that keeps the named events it is offered and answers with a code of our choosing.
class EventProbe : public ZendalLayoutWindow {
public:
    EventProbe() : ZendalLayoutWindow(0, 0, 10, 10, L"probe") {}
    // Kept as "key/code", for example "TbSlope/7", so that one comparison covers the events, their
    // codes and their order.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring, std::wstring, std::wstring, std::wstring,
                    std::wstring) override {
        m_events.push_back(key.text() + L"/" + std::to_wstring(code));
        return m_answer;
    }
    // Starts as not handled, so the probe does not stop an event unless a test gives it another
    // answer.
    int m_answer = MainViewGraphs::kNotHandled;
    std::vector<std::wstring> m_events;
};

// A window that takes every pointer event (or none) and keeps them with their window-relative points.
class PointerProbe : public ZendalLayoutWindow {
public:
    PointerProbe(int width, int height) : ZendalLayoutWindow(0, 0, width, height, L"probe") {}
    // Takes any kind at any position, so what is missing from m_seen was held back by the pane or
    // the view window.
    bool acceptsPointerEvent(const ZendalLayoutEvent&) override { return true; }
    // Kept as "kind@x,y" before the answer is given, so refused events are in the list too.
    bool handleInput(ZendalLayoutEvent event, int*) override {
        m_seen.push_back(std::to_string(event.kind()) + "@" + std::to_string(event.x()) + "," +
                         std::to_string(event.y()));
        return m_takes;
    }
    bool m_takes = true;
    std::vector<std::string> m_seen;
};

// A step that counts the engine's ticks.
class TickCountingStep : public KvTestStep {
public:
    // Calls with another ownStepNo are left out, so m_ticks does not grow with other step changes.
    void stepChanged(std::int32_t, std::int32_t ownStepNo) override {
        if (ownStepNo == 2)
            ++m_ticks;
    }
    int m_ticks = 0;
};

// A pane of 900 x 636 pixels, so that the sums come out even: the tab strip takes 36 and leaves
// 600 for the graphs, and three tabs are 300 wide each. The pane is not ticked in SetUp, which
// lets a test choose its runs and views before the first build.
class MainViewGraphsTest : public AnnotationListTest {
protected:
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 636;

    void SetUp() override {
        AnnotationListTest::SetUp();
        // Installed for the whole test and taken out again with nullptr in TearDown, so that no
        // later fixture inherits it.
        Vantrel::GraphicalObjects::Graph::installRunGraphMaker();
        activeViewIndex = 0;
        RunsLoadingCount = 0;
        ResetGraphGestureState();
        m_pane = SmartCountedPtr<MainViewGraphs>(new MainViewGraphs(0, 0, kWidth, kHeight));
    }
    void TearDown() override {
        // The pane goes first, then the shared tabs and windows. Left in place, they would show
        // the next test the tabs of a pane that no longer exists.
        m_pane.reset();
        MainViewGraphs::tabRects().clear();
        MainViewGraphs::tabTitles().clear();
        MainViewGraphs::viewWindows().clear();
        MainViewGraphs::loadingDotIndex() = 0;
        activeViewIndex = 0;
        RunsLoadingCount = 0;
        InstallRunGraphMaker(nullptr);
        ForgetMassChannelSetting();
        AnnotationListTest::TearDown();
    }

    // A run with a short load-distance curve, marked 1 selected, 2 selected among several.
    KvRunPtr addRun(std::int32_t mark) {
        auto run = MakeCounted<KvRun>();
        // The samples matter beyond the curve: a shown run without them is queued for loading, as
        // one of the tests below checks by clearing them.
        run->samples() = MakeSamples({{1, 0, 0.0f, 0.0f}, {1, 100, 10.0f, 1.0f}, {1, 200, 15.0f, 2.0f}});
        // With mark 0 the run stays unmarked; it is in the test's list but is not shown.
        if (mark == 1)
            run->setSelected(1);
        if (mark == 2)
            run->setMultiSelected(1);
        gKvTestPtr->runs().push_back(run);
        return run;
    }
    // A reference to the test's own list, so tests can assign new views to it directly. A view is
    // written as overlay flag, host view, graph kinds and runs.
    std::vector<KvGraphView>& views() { return gKvTestPtr->graphViews(); }
    std::vector<Kinds> viewKinds() {
        std::vector<Kinds> kinds;
        for (const KvGraphView& view : views())
            kinds.push_back(view.graphKinds);
        return kinds;
    }
    bool send(int kind, int x, int y) {
        int closeFlag = 0;
        const Event event(kind, x, y);
        // Asks first, as a host would. A false result can therefore mean that the pane did not
        // want the event or that it got the event and passed it on.
        if (!m_pane->acceptsPointerEvent(event))
            return false;
        return m_pane->handleInput(event, &closeFlag);
    }
    // Graph windows of the active view and their plot counts.
    std::vector<std::int32_t> activePlotCounts() {
        // One entry for a graph window, holding its number of plots: {2} is one graph with two
        // curves, {1, 1} is two graphs with one each. Without an active view window the list is
        // empty.
        std::vector<std::int32_t> counts;
        const ZendalLayoutWindow::Window window = MainViewGraphs::activeViewWindow();
        if (!window)
            return counts;
        for (const ZendalLayoutWindow::Window& child : window->children())
            if (const auto graph = child.dynamicCast<GraphWindow>())
                counts.push_back(graph->plots()->plotCount());
        return counts;
    }
    // Code 300 is the one under which a tool id counts as a button press; the same id with another
    // code is an ordinary event.
    int sendCommand(const wchar_t* id, int code = 300) {
        return m_pane->handleNamedEvent(ZendalDataGuid(id), code, {}, {}, {}, {}, {});
    }
    std::vector<std::wstring> postedTexts() const {
        std::vector<std::wstring> posted;
        for (const auto& message : m_posts.m_messages)
            posted.push_back(message.text1.empty() ? message.id : message.id + L":" + message.text1);
        return posted;
    }

    SmartCountedPtr<MainViewGraphs> m_pane;
};

TEST_F(MainViewGraphsTest, ATestWithoutViewsGetsTheDefaultViews) {
    struct Case {
        const char* what;
        const char* ini;
        bool geometry;
        std::vector<Kinds> kinds;
        std::int32_t firstKind;
    };
    // The mass channel adds kinds 6 and 7 to the plain views. With sample geometry they are left
    // out even though the channel is enabled, and the first view is then kind 3.
    const Case cases[] = {
        {"plain", "", false, {{2}, {1}, {0}}, 2},
        {"mass channel", "[MassChannel]\nEnabled=1\n", false, {{2}, {1}, {0}, {6}, {7}}, 2},
        {"sample geometry", "[MassChannel]\nEnabled=1\n", true, {{3}, {4}, {5}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeDataFile("Settings/Vantrel.ini", c.ini);
        // Has to follow the writing of the file, so that the setting is read again from the new
        // text and not kept from the case before.
        ForgetMassChannelSetting();
        GeometryQueries geometry;
        // Empty for the cases without geometry. When filled, it replaces the queries until the end
        // of this pass of the loop; it is declared after the object it points to and so goes
        // first.
        std::optional<ZendalInstanceSeam<CoefficientTestContext>::Scoped> useGeometry;
        if (c.geometry)
            useGeometry.emplace(&geometry);
        // Default views are made only for a test that has none, so those of the previous case must
        // go, and the dirty flag makes the tick build again.
        views().clear();
        gKvTestPtr->setGraphsDirty(true);
        EXPECT_EQ(CurrentGraphKind(), 2) << "no views yet";
        m_pane->tick();
        EXPECT_EQ(viewKinds(), c.kinds);
        for (const KvGraphView& view : views()) {
            EXPECT_TRUE(view.overlayRuns);
            EXPECT_EQ(view.hostView, -1);
        }
        EXPECT_EQ(CurrentGraphKind(), c.firstKind);
        EXPECT_EQ(IsLoadDistanceGraph(), c.firstKind == 2);
        EXPECT_EQ(IsStressStrainGraph(), c.firstKind == 3);
        EXPECT_FALSE(gKvTestPtr->graphsDirty());
    }
    activeViewIndex = 7;
    EXPECT_EQ(CurrentGraphKind(), 2) << "an index that names no view";
}

TEST_F(MainViewGraphsTest, TabsLieSideBySideAndMergedViewsKeepTheirShare) {
    // The second view names view 0 as its host, so it is merged and has no tab or window of its
    // own. The strip is still divided by three, 900 / 3 = 300, which puts the third tab at 300 and
    // leaves 600 to 900 empty.
    views() = {{true, -1, {2}, {}}, {true, 0, {1}, {}}, {true, -1, {0}, {}}};
    m_pane->tick();
    const auto& rects = MainViewGraphs::tabRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].m_x, 0.0);
    EXPECT_EQ(rects[0].m_width, 300.0);
    EXPECT_EQ(rects[0].m_height, 36.0);
    EXPECT_EQ(rects[1].m_width, 0.0) << "a merged view has no tab";
    EXPECT_EQ(rects[2].m_x, 300.0) << "the strip's right end stays empty";
    EXPECT_FALSE(MainViewGraphs::viewWindows()[1]);
    const ZendalLayoutWindow::Window window = MainViewGraphs::viewWindows()[2];
    ASSERT_TRUE(window);
    EXPECT_EQ(window->y(), 36);
    EXPECT_EQ(window->height(), kHeight - 36);
}

TEST_F(MainViewGraphsTest, TwoOverlaidRunsGiveOneGraphAndTheTitleCountsThem) {
    // Marks 1 and 2 both count as shown and mark 0 does not, so two of the three runs reach the
    // graph and the title.
    addRun(1);
    addRun(2);
    addRun(0);
    m_pane->tick();
    EXPECT_EQ(activePlotCounts(), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(MainViewGraphs::tabTitles()[0], PhraseTextOf(L"GraphAxisLxD") + L" (2)");
    EXPECT_EQ(views()[0].runs.size(), 2u);

    // Without overlay the two runs get a graph each, and the title loses its count.
    views()[0].overlayRuns = false;
    gKvTestPtr->setGraphsDirty(true);
    m_pane->tick();
    EXPECT_EQ(activePlotCounts(), (std::vector<std::int32_t>{1, 1})) << "a graph per run";
    EXPECT_EQ(MainViewGraphs::tabTitles()[0], PhraseTextOf(L"GraphAxisLxD"));
}

TEST_F(MainViewGraphsTest, GraphsFillTheirCellsColumnByColumn) {
    addRun(1);
    // Three graphs use a grid of 2 x 2 cells, 450 x 300 pixels each. The first column is filled
    // before the second, so the third graph starts at (450, 0) and the cell at (450, 300) stays
    // empty.
    views() = {{false, -1, {2, 1, 0}, {}}};
    m_pane->tick();
    const ZendalLayoutWindow::Window window = MainViewGraphs::activeViewWindow();
    ASSERT_TRUE(window);
    std::vector<std::pair<int, int>> corners;
    for (const ZendalLayoutWindow::Window& child : window->children()) {
        corners.emplace_back(child->x(), child->y());
        EXPECT_EQ(child->width(), kWidth / 2);
        EXPECT_EQ(child->height(), (kHeight - 36) / 2);
    }
    EXPECT_EQ(corners, (std::vector<std::pair<int, int>>{{0, 0}, {0, 300}, {450, 0}}));
}

TEST_F(MainViewGraphsTest, GraphsPastTheLastCellGetRowsOfTheirOwn) {
    addRun(1);
    // Thirteen kinds are one more than the 4 x 3 grid holds. The rows grow to four of 600 / 4 =
    // 150 pixels and the columns stay at four, so the graph with index 12 is at column 12 / 4 = 3,
    // row 0, which is x = 675.
    Kinds thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen.push_back(i % 8);
    views() = {{true, -1, thirteen, {}}};
    m_pane->tick();
    EXPECT_EQ(activePlotCounts().size(), 13u) << "4 x 3 cells, 13 graphs";
    const ZendalLayoutWindow::Window window = MainViewGraphs::activeViewWindow();
    int bottom = 0;
    for (const ZendalLayoutWindow::Window& child : window->children())
        bottom = std::max(bottom, child->y() + child->height());
    EXPECT_EQ(bottom, kHeight - 36) << "four rows of 150 pixels";
    EXPECT_EQ(window->children().back()->x(), 3 * (kWidth / 4)) << "the first cell of the fourth column";
    EXPECT_EQ(window->children().back()->y(), 0);
}

TEST_F(MainViewGraphsTest, GridForCount) {
    // The first number is the columns, the second the rows. No graphs still give one cell. From 13
    // to 15 the 4 x 3 grid has fewer cells than graphs, and the layout adds rows for the rest.
    const std::pair<std::int32_t, MainViewGraphs::Grid> cases[] = {
        {0, {1, 1}}, {1, {1, 1}},  {2, {2, 1}},  {3, {2, 2}},  {4, {2, 2}},  {5, {3, 2}},  {6, {3, 2}},
        {7, {3, 3}}, {9, {3, 3}},  {10, {4, 3}}, {15, {4, 3}}, {16, {5, 4}}, {24, {5, 4}}, {25, {6, 5}},
    };
    for (const auto& [count, grid] : cases)
        EXPECT_EQ(m_pane->gridForCount(count), grid) << count;
}

TEST_F(MainViewGraphsTest, LayoutModes) {
    const KvRunPtr run = MakeCounted<KvRun>();
    struct Case {
        Kinds kinds;
        std::size_t runs;
        bool overlay;
        std::int32_t mode;
    };
    // Mode 0 means nothing to show, for want of kinds or of runs. One kind gives 1 for a single
    // run, 2 for several overlaid and 3 for several apart; more kinds give 4 for one run and 5 for
    // three runs apart.
    const Case cases[] = {{{}, 1, true, 0},  {{2}, 0, true, 0},    {{2}, 1, true, 1},    {{2}, 2, true, 2},
                          {{2}, 2, false, 3}, {{2, 1}, 1, true, 4}, {{2, 1}, 3, false, 5}};
    for (const Case& c : cases) {
        // The same run is repeated, since only the number of runs matters for the mode.
        const KvGraphView view{c.overlay, -1, c.kinds, std::vector<KvRunPtr>(c.runs, run)};
        EXPECT_EQ(m_pane->layoutModeForView(view), c.mode) << c.kinds.size() << " kinds, " << c.runs << " runs";
    }
}

TEST_F(MainViewGraphsTest, AxisLabelsCarryTheUnits) {
    FixedUnits units;
    const ZendalInstanceSeam<RunExportServices>::Scoped useUnits(&units);
    struct Case {
        std::int32_t kind;
        std::wstring horizontal;
        std::wstring vertical;
        std::int32_t horizontalKind;
        std::int32_t verticalKind;
    };
    // An empty unit is treated differently on the two axes: the horizontal name drops the
    // brackets, as for time and strain, while the vertical label keeps them, as in the stress
    // label's " ()".
    const Case cases[] = {
        {0, PhraseTextOf(L"GraphAxisNameTime"), PhraseTextOf(L"GraphAxisLabelDistance") + L" (mm)", 3, 2},
        {2, PhraseTextOf(L"GraphAxisNameDistance") + L" (mm)", PhraseTextOf(L"GraphAxisLabelLoad") + L" (N)", 2, 1},
        {3, PhraseTextOf(L"GraphAxisNameStrain"), PhraseTextOf(L"GraphAxisLabelStress") + L" ()", 5, 4},
        {7, PhraseTextOf(L"GraphAxisNameDistance") + L" (mm)", L"Mass (g)", 2, 35},
    };
    for (const Case& c : cases) {
        const MainViewGraphs::AxisLabels labels = m_pane->axisLabelsForGraphKind(c.kind);
        EXPECT_EQ(labels.horizontalName, c.horizontal) << c.kind;
        EXPECT_EQ(labels.verticalLabel, c.vertical) << c.kind;
        EXPECT_EQ(labels.horizontalKind, c.horizontalKind) << c.kind;
        EXPECT_EQ(labels.verticalKind, c.verticalKind) << c.kind;
    }
    // Kind 8 is past the last known one and gets the vertical kind 0.
    EXPECT_EQ(m_pane->axisLabelsForGraphKind(8).verticalKind, 0);
}

TEST_F(MainViewGraphsTest, TappingATabMakesItActiveAndDisarmsTheTool) {
    addRun(1);
    m_pane->tick();
    arm(6);
    // Cleared by hand, so that the flag found after the tap was set by the tap.
    gKvTestPtr->setStatisticsDirty(false);
    // x = 450 is in the second tab, which runs from 300 to 600. The press only notes the tab and
    // takes the mouse; the view changes on release.
    EXPECT_TRUE(send(Event::kLeftDown, 450, 10));
    EXPECT_EQ(m_pane->dragState(), MainViewGraphs::kPressedOnTab);
    EXPECT_EQ(m_pane->pressedTab(), 1);
    EXPECT_TRUE(m_pane->hasMouseCapture());
    // The release is 10 pixels to the right and 2 down from the press, and it still counts as a
    // tap because no move turned the gesture into a drag.
    EXPECT_TRUE(send(Event::kLeftUp, 460, 12));
    EXPECT_EQ(activeViewIndex, 1);
    EXPECT_EQ(toolKind(), 0);
    // Posted because the tap took the armed tool away.
    EXPECT_EQ(postedIds(), (std::vector<std::wstring>{L"DoneCoefDefinition"}));
    EXPECT_TRUE(gKvTestPtr->statisticsDirty());
    EXPECT_TRUE(gKvTestPtr->graphsDirty());
    EXPECT_EQ(m_pane->dragState(), MainViewGraphs::kIdle);
    EXPECT_FALSE(m_pane->hasMouseCapture());
    EXPECT_EQ(CurrentGraphKind(), 1);
}

TEST_F(MainViewGraphsTest, DraggingATabAlongTheStripReordersTheViews) {
    addRun(1);
    m_pane->tick();
    send(Event::kLeftDown, 10, 10);
    // x = 700 is over the third tab. The dragged view and the one under the pointer change places:
    // {2}, {1}, {0} becomes {0}, {1}, {2}, where an insertion would have given {1}, {0}, {2}.
    send(Event::kPointerMove, 700, 10);
    EXPECT_EQ(m_pane->dragState(), MainViewGraphs::kDraggingAlongTabs);
    EXPECT_EQ(viewKinds(), (std::vector<Kinds>{{0}, {1}, {2}}));
    EXPECT_EQ(activeViewIndex, 2);
    EXPECT_EQ(m_pane->pressedTab(), 2);
    // The drag goes on from the tab's new place, so this move swaps positions 2 and 1. The active
    // index and the pressed tab follow the dragged view.
    send(Event::kPointerMove, 450, 10);
    EXPECT_EQ(viewKinds(), (std::vector<Kinds>{{0}, {2}, {1}}));
    EXPECT_TRUE(send(Event::kLeftUp, 450, 10));
    EXPECT_EQ(activeViewIndex, 1);
    EXPECT_TRUE(m_posts.m_messages.empty()) << "a reorder is no tap";
    EXPECT_EQ(CurrentGraphKind(), 2);
}

TEST_F(MainViewGraphsTest, DraggingATabDownOntoTheActiveViewMergesIt) {
    addRun(1);
    m_pane->tick();
    send(Event::kLeftDown, 450, 10);
    // Leaving the strip downwards turns the gesture from a reorder into a merge, which is carried
    // out on release.
    send(Event::kPointerMove, 450, 300);
    EXPECT_EQ(m_pane->dragState(), MainViewGraphs::kDraggingIntoGraph);
    send(Event::kLeftUp, 450, 300);
    // The merged view stays in the list and is only marked with its host. The host takes over its
    // kind at the end of its own list and gives up the overlay.
    ASSERT_EQ(views().size(), 3u);
    EXPECT_EQ(views()[0].graphKinds, (Kinds{2, 1}));
    EXPECT_FALSE(views()[0].overlayRuns);
    EXPECT_EQ(views()[1].hostView, 0);
    EXPECT_EQ(MainViewGraphs::tabRects()[1].m_width, 0.0);
    // There is no tick between the release and this check, so the drop has laid out the host's
    // graphs itself.
    EXPECT_EQ(activePlotCounts(), (std::vector<std::int32_t>{1, 1})) << "mode 4: a graph per kind";
    EXPECT_TRUE(gKvTestPtr->graphsDirty());

    // Tab 0 belongs to the active view, so source and host would be the same; merging would list
    // its kinds twice.
    send(Event::kLeftDown, 10, 10);
    send(Event::kPointerMove, 10, 300);
    send(Event::kLeftUp, 10, 300);
    EXPECT_EQ(views()[0].graphKinds, (Kinds{2, 1})) << "a tab dropped on its own view merges nothing";
}

TEST_F(MainViewGraphsTest, PointerEventsBelowTheStripGoToTheActiveView) {
    m_pane->tick();
    const SmartCountedPtr<PointerProbe> probe(new PointerProbe(kWidth, kHeight));
    // Only after the tick, which makes the view window that the probe is put into.
    MainViewGraphs::activeViewWindow()->addChild(probe);
    EXPECT_TRUE(send(Event::kLeftDown, 100, 200));
    EXPECT_EQ(m_pane->dragState(), MainViewGraphs::kPressedInGraph);
    EXPECT_FALSE(send(Event::kPointerMove, 120, 210)) << "a move is never reported as taken";
    EXPECT_TRUE(send(Event::kLeftUp, 130, 220));
    EXPECT_EQ(m_pane->dragState(), MainViewGraphs::kIdle);
    EXPECT_TRUE(send(Event::kWheel, 10, 300));
    // From here on the probe refuses, yet it still notes what it is offered. That separates the
    // wheel, where its answer is passed back, from the right press, where it is not.
    probe->m_takes = false;
    EXPECT_FALSE(send(Event::kWheel, 10, 300)) << "the graphs' answer";
    EXPECT_TRUE(send(Event::kRightDown, 10, 300)) << "a right press is taken whatever the graphs say";
    // The view window starts below the strip, so its points are 36 lower in number than the
    // pane's: y = 200 arrives as 164 and 300 as 264.
    EXPECT_EQ(probe->m_seen, (std::vector<std::string>{"4@100,164", "17@120,174", "5@130,184", "12@10,264",
                                                       "12@10,264", "7@10,264"}));
}

TEST_F(MainViewGraphsTest, InputWaitsForATestWithViews) {
    // Without views the pane has no tabs or graphs to press on and refuses the event. The tick
    // then makes the default views, and what is refused afterwards has other reasons.
    views().clear();
    EXPECT_FALSE(send(Event::kLeftDown, 10, 10));
    m_pane->tick();
    EXPECT_FALSE(send(Event::kPointerMove, 10, 10)) << "a move is taken only while the pane holds a gesture";
    EXPECT_FALSE(send(Event::kLeftDown, kWidth + 1, 10)) << "outside the pane";
    EXPECT_TRUE(send(Event::kRightDown, 10, 300)) << "a right press is always taken";
}

TEST_F(MainViewGraphsTest, TheTickRunsTheEngineOncePerPass) {
    // The step list takes ownership through the counted pointer. The plain pointer is only for
    // reading the count and must not be used once the test is gone.
    auto* const counter = new TickCountingStep;
    gKvTestPtr->steps().push_back(KvTestStepPtr(counter));
    gKvTestPtr->setRunning(true);
    m_pane->tick();
    EXPECT_EQ(counter->m_ticks, 1);
    // An animation pass runs the engine as a tick does, once for the call.
    m_pane->animate();
    EXPECT_EQ(counter->m_ticks, 2);
    gKvTestPtr->setRunning(false);
    gKvTestPtr.reset();
    // A tick without a current test has to return without touching runs or views.
    m_pane->tick();
}

TEST_F(MainViewGraphsTest, AShownRunWithoutSamplesIsQueuedForLoadingOnce) {
    // Declared before the scope that installs it, so that the scope ends first and no call can
    // reach a destroyed object.
    RunWorkers workers;
    const ZendalInstanceSeam<RunWorkers>::Scoped useWorkers(&workers);
    const KvRunPtr run = addRun(1);
    run->samples().clear();
    // The run is shown in both views but needs one request: its kinds are gathered over all views
    // in their order, 3 from the first, then 2 and 0 from the second.
    views() = {{true, -1, {3}, {}}, {true, -1, {2, 0}, {}}};
    m_pane->tick();
    ASSERT_EQ(workers.requests().size(), 1u);
    EXPECT_EQ(workers.requests()[0].graphKinds, (Kinds{3, 2, 0}));
    EXPECT_EQ(run->loadState(), 1);
    // The load state is now 1, which keeps this second build from queueing the run again.
    gKvTestPtr->setGraphsDirty(true);
    m_pane->tick();
    EXPECT_EQ(workers.requests().size(), 1u);
    // The request is not carried out here, so the run is taken out of the loader's queue before
    // the test ends.
    RunLoaderQueueRemove(run.get());
}

TEST_F(MainViewGraphsTest, WithoutASelectedRunThePaneShowsOnlyItsNotice) {
    m_pane->tick();
    // The counted pointer on the next line owns the context; this one only reads the recorded
    // calls.
    auto* const recorder = new PaneRecordingContext;
    const SmartCountedPtr<NimbralOSDeviceContext> dc(recorder);
    m_pane->draw(dc);
    ASSERT_EQ(recorder->m_calls.size(), 1u);
    EXPECT_EQ(recorder->m_calls[0].text, L"NoRunsSelectedForGraph");
    // Wrapped within the pane, so a narrow one (the builder's) shows it whole.
    EXPECT_EQ(recorder->m_calls[0].op, "centred wrapped phrase");
    EXPECT_EQ(recorder->m_calls[0].c, kWidth);
    EXPECT_EQ(recorder->m_calls[0].d, kHeight);

    // No tick is needed here: the notice depends on the runs at the time of drawing, and the tabs
    // are those of the first tick.
    addRun(1);
    recorder->m_calls.clear();
    m_pane->draw(dc);
    EXPECT_EQ(recorder->ops(), (std::vector<std::string>{"text", "text", "text"})) << "the three tab titles";
}

TEST_F(MainViewGraphsTest, TheLoadingDotMovesWhileRunsLoad) {
    auto* const recorder = new PaneRecordingContext;
    const SmartCountedPtr<NimbralOSDeviceContext> dc(recorder);
    // With no run loading, endClip adds nothing to the picture.
    m_pane->endClip(dc);
    EXPECT_TRUE(recorder->m_calls.empty());
    RunsLoadingCount = 1;
    // Starting at 8 makes three frames cross the end of the row: the positions are 8, 9 and 0,
    // spaced 20 pixels apart from 350, so the dots are at 510, 530 and 350.
    MainViewGraphs::loadingDotIndex() = 8;
    for (int frame = 0; frame < 3; ++frame)
        m_pane->endClip(dc);
    std::vector<int> dots;
    for (const auto& call : recorder->m_calls)
        if (call.op == "dot") {
            dots.push_back(call.a);
            EXPECT_EQ(call.b, kHeight / 2 + 20);
            EXPECT_EQ(call.c, 5);
        } else {
            EXPECT_EQ(call.text, L"LoadingGraphData");
        }
    const int left = (kWidth - 200) / 2;
    EXPECT_EQ(dots, (std::vector<int>{left + 160, left + 180, left}));
}

TEST_F(MainViewGraphsTest, ToolButtonsChooseTheirCodes) {
    struct Case {
        const wchar_t* id;
        const wchar_t* text;
        std::int32_t code;
    };
    // The group buttons stand for one of their tools and post that tool's text: TbPoint goes out
    // as TbPointLimit and TbSlope as TbSlopeFit, with the same code as the button they name.
    const Case cases[] = {
        {L"TbMarkupText", L"TbMarkupText", 18},
        {L"TbPoint", L"TbPointLimit", 1},
        {L"TbPointLimit", L"TbPointLimit", 1},
        {L"TbPointSlopeIntersection", L"TbPointSlopeIntersection", 3},
        {L"TbPointOffsetYield", L"TbPointOffsetYield", 2},
        {L"TbSlope", L"TbSlopeFit", 6},
        {L"TbSlopeTangent", L"TbSlopeTangent", 4},
        {L"TbSlopeFit", L"TbSlopeFit", 6},
        {L"TbSlopeTwoPoint", L"TbSlopeTwoPoint", 5},
        {L"TbPeakOrValley", L"TbPeakOrValley", 7},
        {L"TbSinglePeak", L"TbPeak", 7},
        {L"TbAveragePeaksOrValleys", L"TbAveragePeaksOrValleys", 8},
        {L"TbCountPeaksOrValleys", L"TbCountPeaksOrValleys", 9},
        {L"TbMinMax", L"TbMinMax", 10},
        {L"TbAverage", L"TbAverage", 11},
        {L"TbEnvelope", L"TbEnvelope", 24},
        {L"TbWork", L"TbWork", 12},
        {L"TbDelta", L"TbDelta", 13},
        {L"TbBreakTool", L"TbBreakTool", 14},
        {L"TbBreakDrop", L"TbBreakDrop", 15},
        {L"TbBreakRate", L"TbBreakRate", 17},
        {L"TbMinMultiRun", L"TbMinMultiRun", 19},
        {L"TbMaxMultiRun", L"TbMaxMultiRun", 20},
        {L"TbAvgMultiRun", L"TbAvgMultiRun", 21},
        {L"TbDeltaMultiRun", L"TbDeltaMultiRun", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.id, c.id + std::wcslen(c.id)));
        // Messages and refreshes are counted per press, so both are emptied before a new button.
        m_posts.m_messages.clear();
        m_host.m_refreshes = 0;
        EXPECT_EQ(sendCommand(c.id), 6200);
        EXPECT_EQ(toolKind(), c.code);
        const std::wstring switchTo = std::wstring(L"SwitchToCoefficientDefinitionView:") + c.text;
        // The order is part of the check: the annotations are deselected before the view for the
        // new tool is opened.
        EXPECT_EQ(postedTexts(), (std::vector<std::wstring>{L"DeselectAllAnnotations", switchTo}));
        EXPECT_EQ(m_host.m_refreshes, 1);
        m_posts.m_messages.clear();
        // The code is still armed from the first press, so the same button now clears it. It posts
        // the same two messages and then the one that ends the definition.
        sendCommand(c.id);
        EXPECT_EQ(toolKind(), 0) << "a second press clears the choice";
        EXPECT_EQ(postedTexts(),
                  (std::vector<std::wstring>{L"DeselectAllAnnotations", switchTo, L"DoneCoefDefinition"}));
    }
}

TEST_F(MainViewGraphsTest, TheGroupAndFormulaButtonsFollowTheirOwnRules) {
    // A second press is recognised by the armed code and not by the button, so the fit button
    // switches off what the slope button armed.
    sendCommand(L"TbSlope");
    sendCommand(L"TbSlopeFit");
    EXPECT_EQ(toolKind(), 0) << "both use code 6";

    sendCommand(L"TbMinMaxAvg");
    EXPECT_EQ(toolKind(), 10);
    sendCommand(L"TbMinMaxAvg");
    EXPECT_EQ(toolKind(), 10) << "only the average's code counts as a second press";
    // TbMinMaxAvg arms 10 but compares with 11, so the code has to be armed by hand to reach the
    // branch that clears it.
    arm(11);
    m_posts.m_messages.clear();
    sendCommand(L"TbMinMaxAvg");
    EXPECT_EQ(toolKind(), 0);
    EXPECT_EQ(postedIds().back(), L"DoneCoefDefinition");

    m_posts.m_messages.clear();
    // The formula needs no point on a graph: the first press posts CreateVisualTool at once, where
    // the other buttons wait.
    sendCommand(L"TbFormula");
    EXPECT_EQ(toolKind(), 23);
    EXPECT_EQ(postedIds(), (std::vector<std::wstring>{L"DeselectAllAnnotations", L"SwitchToCoefficientDefinitionView",
                                                       L"CreateVisualTool"}));
    m_posts.m_messages.clear();
    sendCommand(L"TbFormula");
    EXPECT_EQ(toolKind(), 0);
    EXPECT_EQ(postedIds(), (std::vector<std::wstring>{L"DeselectAllAnnotations", L"SwitchToCoefficientDefinitionView",
                                                       L"DoneCoefDefinition"}));

    EXPECT_FALSE(m_toolState.annotateMode());
    sendCommand(L"TbAnnotate");
    EXPECT_TRUE(m_toolState.annotateMode());
}

TEST_F(MainViewGraphsTest, OtherEventsReachTheActiveGraphsOnlyWithASelectedRun) {
    m_pane->tick();
    const SmartCountedPtr<EventProbe> probe(new EventProbe);
    MainViewGraphs::activeViewWindow()->addChild(probe);
    // 6200 is the pane's own answer; the probe would show up in m_events if it had been asked.
    EXPECT_EQ(sendCommand(L"SomethingElse"), 6200);
    EXPECT_EQ(sendCommand(L"TbSlope", 7), 6200);
    EXPECT_TRUE(probe->m_events.empty()) << "no run selected";
    EXPECT_EQ(toolKind(), 0) << "a tool id without code 300 is no tool choice";

    addRun(1);
    // A value that differs from 6200 shows that the answer comes from the graph and is passed back
    // unchanged.
    probe->m_answer = 42;
    EXPECT_EQ(sendCommand(L"SomethingElse"), 42);
    EXPECT_EQ(sendCommand(L"TbSlope", 7), 42);
    EXPECT_EQ(probe->m_events, (std::vector<std::wstring>{L"SomethingElse/300", L"TbSlope/7"}));
    EXPECT_EQ(sendCommand(L"TbDeleteGraphAnnotation"), 6200);
    EXPECT_EQ(probe->m_events.size(), 2u) << "the pane's own commands stay with it";
}

TEST_F(MainViewGraphsTest, AnnotationCommandsActOnTheTestsListWithASelectedRun) {
    const SmartCountedPtr<FakeTool> tool = addTool(L"Kept");
    tool->setSelected(true);
    m_pane->tick();
    // The tool is in the test's list, but without a selected run the pane leaves the list alone,
    // for deselecting as well as for deleting.
    sendCommand(L"DeselectAllAnnotations");
    EXPECT_TRUE(tool->m_selected) << "no run selected";
    sendCommand(L"TbDeleteGraphAnnotation");
    EXPECT_EQ(list().annotations().size(), 1u);

    addRun(1);
    // The first tick cleared the flag, so it is set again for the new run to be built into the
    // views.
    gKvTestPtr->setGraphsDirty(true);
    m_pane->tick();
    sendCommand(L"DeselectAllAnnotations");
    EXPECT_FALSE(tool->m_selected);
    // The command before has just deselected the tool, and deletion takes only selected ones.
    tool->setSelected(true);
    sendCommand(L"TbDeleteGraphAnnotation");
    EXPECT_TRUE(list().annotations().empty());
}

TEST_F(MainViewGraphsTest, CopyPutsTheActiveViewOnTheClipboardOnWhite) {
    const SmartCountedPtr<ClipboardOSMain> osMain(new ClipboardOSMain);
    // Puts the recording main object in place of the usual one until the test ends, so the copy
    // below arrives there.
    const OSMainAccess::Scoped useOSMain(osMain);
    m_pane->tick();
    CopyGraphToClipboard();
    EXPECT_TRUE(osMain->m_images.empty()) << "no run shown";

    addRun(1);
    gKvTestPtr->setGraphsDirty(true);
    m_pane->tick();
    CopyGraphToClipboard();
    ASSERT_EQ(osMain->m_images.size(), 1u);
    const NimbralOSMain::ClipboardImage& image = osMain->m_images[0];
    // The picture has the size of the view window, 900 x 600, so the tab strip is not in it. There
    // is one value for a pixel and no padding between rows, 540000 in all.
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight - 36);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(kWidth) * (kHeight - 36));
    EXPECT_EQ(image.pixels.front(), 0xFFFFFFu);
    EXPECT_EQ(image.pixels.back(), 0xFFFFFFu);
    // White corners alone would also fit an empty picture, so the pixels that are not white are
    // counted.
    const auto drawn = std::count_if(image.pixels.begin(), image.pixels.end(),
                                     [](std::uint32_t pixel) { return pixel != 0xFFFFFFu; });
    EXPECT_GT(drawn, 1000) << "the axes and the curve";

    osMain->m_refuses = true;
    CopyGraphToClipboard();
    EXPECT_EQ(osMain->m_images.size(), 1u);

    // A view too wide for a picture is not copied.
    osMain->m_refuses = false;
    // 40000 is beyond the 32767 pixels a side that a cairo image surface can have.
    m_pane = SmartCountedPtr<MainViewGraphs>(new MainViewGraphs(0, 0, 40000, kHeight));
    gKvTestPtr->setGraphsDirty(true);
    m_pane->tick();
    // Without this check the copy could fail for want of a wide view and the test would pass for
    // the wrong reason.
    ASSERT_EQ(MainViewGraphs::activeViewWindow()->width(), 40000);
    CopyGraphToClipboard();
    EXPECT_EQ(osMain->m_images.size(), 1u);
}

TEST_F(MainViewGraphsTest, PrintScalesTheActiveViewOntoThePage) {
    addRun(1);
    m_pane->tick();
    auto* const recorder = new PaneRecordingContext;
    const SmartCountedPtr<NimbralOSDeviceContext> dc(recorder);
    GraphPrintLayout page;
    page.scale = 2.0;
    page.pageLeft = 100;
    page.pageRight = 1300;
    page.pageTop = 50;
    page.positionY = 400;
    DrawGraphIntoPrintArea(dc, page);
    std::vector<std::string> transforms;
    const PaneRecordingContext::Call* set = nullptr;
    // The curves and labels are recorded too, so only the transform calls are picked out to check
    // that they come as a matched group.
    for (const auto& call : recorder->m_calls)
        if (call.op.find("Transform") != std::string::npos) {
            transforms.push_back(call.op);
            if (call.op == "setTransform")
                set = &call;
        }
    EXPECT_EQ(transforms, (std::vector<std::string>{"saveTransform", "setTransform", "restoreTransform"}));
    ASSERT_NE(set, nullptr);
    // The page's width over the window's alone: the graph is painted in window pixels, whatever the
    // page's dpi scale, so grid, curves and labels keep one scale.
    const double scale = static_cast<double>(1200.0f / 900.0f);
    // Both axes have the same factor, 1200 / 900 = 1.333, and there is no skew. The comparison is
    // exact, which is why the expected factor is divided in float and then widened; a division in
    // double would differ in the last digits.
    EXPECT_EQ(set->matrix, (std::vector<double>{scale, 0.0, 0.0, scale, 100.0, 470.0}));
    EXPECT_EQ(GraphPrintArea::current(), nullptr) << "the print area ends with the print";

    // With no run selected the print stops before the first transform, so nothing at all is
    // recorded.
    gKvTestPtr->runs().front()->setSelected(0);
    recorder->m_calls.clear();
    DrawGraphIntoPrintArea(dc, page);
    EXPECT_TRUE(recorder->m_calls.empty());
}

// Every drawing entry point of the pane and of its graphs: on a context without a drawing handle (a print
// page whose context failed) it draws nothing and does not crash; on a picture it draws the annotations.
TEST_F(MainViewGraphsTest, AContextWithoutADrawingHandleGetsNothingDrawn) {
    addRun(1);
    m_pane->tick();
    std::vector<FakeTool::Pass> passes;
    // The tool adds an entry whenever it is drawn, so the list tells whether a drawing got as far
    // as the annotations.
    addTool(L"T")->m_passes = &passes;
    const ZendalLayoutWindow::Window view = MainViewGraphs::activeViewWindow();
    ASSERT_TRUE(view);
    ASSERT_FALSE(view->children().empty());
    const auto graph = view->children().front().dynamicCast<GraphWindow>();
    ASSERT_TRUE(graph);
    const GraphPrintLayout page{1.0, 0, 0, 900, 1200, 20, 100};
    using Dc = MainViewGraphs::DeviceContext;
    const struct Case {
        const char* name;
        void (*draw)(MainViewGraphs& pane, GraphWindow& graph, const Dc& dc, const GraphPrintLayout& page);
    } cases[] = {
        {"graph screen drawing", [](MainViewGraphs&, GraphWindow& graph, const Dc& dc,
                                    const GraphPrintLayout&) { graph.draw(dc); }},
        {"graph print drawing", [](MainViewGraphs&, GraphWindow& graph, const Dc& dc,
                                   const GraphPrintLayout& page) { graph.drawOverlay(dc, page); }},
        {"graph print page",
         [](MainViewGraphs&, GraphWindow& graph, const Dc& dc, const GraphPrintLayout& page) {
             // The print area is in force only while this object lives, so it has to stay in scope
             // during the painting.
             const GraphPrintArea area(page);
             graph.paintOverlay(dc, nullptr);
         }},
        {"pane painting", [](MainViewGraphs& pane, GraphWindow&, const Dc& dc,
                             const GraphPrintLayout&) { pane.paint(dc); }},
        {"pane print", [](MainViewGraphs&, GraphWindow&, const Dc& dc,
                          const GraphPrintLayout& page) { DrawGraphIntoPrintArea(dc, page); }},
    };
    // With the loading notice over the pane as well.
    RunsLoadingCount = 1;
    // One picture serves all cases; it is destroyed after the loop, when the contexts made on it
    // are gone.
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1200, 1400);
    for (const Case& c : cases) {
        passes.clear();
        // The same call is made twice. The second, on a picture, shows that this entry point does
        // reach the annotations, so the empty list here is due to the absent handle.
        c.draw(*m_pane, *graph, Dc(new NimbralOSXPDeviceContext(nullptr, nullptr)), page);
        EXPECT_TRUE(passes.empty()) << c.name;
        c.draw(*m_pane, *graph, Dc(new NimbralOSXPDeviceContext(surface)), page);
        EXPECT_FALSE(passes.empty()) << c.name << " on a picture";
    }
    cairo_surface_destroy(surface);
}

} // namespace
