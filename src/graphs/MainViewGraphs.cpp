// The graph pane's model: the views of the current test, their runs and graph windows, the tick.
#include "MainViewGraphs.h"

#include "CoefficientDisplayUnits.h"
#include "CurrentGraphKind.h"
#include "Graph.h"
#include "GraphPlot.h"
#include "GraphWindow.h"
#include "MassChannelSetting.h"
#include "NamedMutex.h"
#include "OSMainAccess.h"
#include "NimbralOSMain.h"
#include "RunExportServices.h"
#include "RunLoadQueue.h"
#include "RunViewsAccess.h"
#include "ZendiTextManager.h"

#include <cmath>

using Vantrel::GraphicalObjects::Graph;
using Vantrel::Geometry::Rectangle2;

namespace {

// The kinds a run's graphs are made for when it has none.
constexpr std::int32_t kGraphKindsOfARun[] = {2, 0, 1, 3, 4, 5, 6, 7};

// One row of the axis text table. The names are phrase ids, looked up on each call of
// axisLabelsForGraphKind; the kind numbers choose the unit label and are passed on to the graph
// window's axes.
struct KindLabels {
    const wchar_t* title;
    const wchar_t* horizontalName;
    std::int32_t horizontalKind;
    // A phrase id, or the fixed text when `fixedVertical` is set.
    const wchar_t* verticalLabel;
    bool fixedVertical;
    std::int32_t verticalKind;
};

// The position in this table is the graph kind, so rows must not be reordered: kind 2 is load over
// distance, with horizontal kind 2 and vertical kind 1. A row added at the end widens the range
// axisLabelsForGraphKind accepts.
constexpr KindLabels kKindLabels[] = {
    {L"GraphAxisDxT", L"GraphAxisNameTime", 3, L"GraphAxisLabelDistance", false, 2},
    {L"GraphAxisLxT", L"GraphAxisNameTime", 3, L"GraphAxisLabelLoad", false, 1},
    {L"GraphAxisLxD", L"GraphAxisNameDistance", 2, L"GraphAxisLabelLoad", false, 1},
    {L"GraphAxisStressStrain", L"GraphAxisNameStrain", 5, L"GraphAxisLabelStress", false, 4},
    {L"GraphAxisStressTime", L"GraphAxisNameTime", 3, L"GraphAxisLabelStress", false, 4},
    {L"GraphAxisStrainTime", L"GraphAxisNameTime", 3, L"GraphAxisLabelStrain", false, 5},
    {L"GraphAxisMassTime", L"GraphAxisNameTime", 3, L"Mass", true, 35},
    {L"GraphAxisMassDistance", L"GraphAxisNameDistance", 2, L"Mass", true, 35},
};

std::wstring UnitLabelForKind(std::int32_t kind) {
    return RunExportServices::current().unitLabelForKind(kind);
}

// The size is cast to signed so that an index of -1 is compared as a negative number and rejected.
bool IsViewIndex(const KvTest& test, std::int32_t index) {
    return index >= 0 && index < static_cast<std::int32_t>(test.graphViews().size());
}

// The runs shown, in position order: while the test runs, the run it records; otherwise the count of runs
// with either selection mark, position 0 the selected run, the later ones the runs selected among several.
// A run kept selected from before would otherwise stand in for the one being recorded.
std::vector<KvRunPtr> ShownRuns(const KvTest& test) {
    if (test.isRunning()) {
        if (KvRunPtr recording = test.currentRun())
            return {std::move(recording)};
        // A running test without a recorded run shows nothing; it does not fall back to the
        // selection.
        return {};
    }
    const RunViewsAccess& manager = RunViewsAccess::current();
    const std::int32_t count = manager.countSelectedRuns();
    std::vector<KvRunPtr> runs;
    // Positions that give no run are skipped, so callers can use the entries without a null test,
    // but the list may be shorter than the count.
    for (std::int32_t position = 0; position < count; ++position)
        if (KvRunPtr run = position == 0 ? manager.selectedRun() : manager.nthMultiSelectedRun(position))
            runs.push_back(std::move(run));
    return runs;
}

SmartCountedPtr<Graph> GraphOfKind(const KvRun& run, std::int32_t kind) {
    // The first graph of the kind decides: if it is not a Graph the result is empty, and later
    // ones are not tried.
    for (const RunGraphPtr& graph : const_cast<KvRun&>(run).graphs())
        if (graph && graph->graphKind() == kind)
            return graph.dynamicCast<Graph>();
    return {};
}

// The data bounds are left alone while the test runs: the live curve keeps its growing range.
void RecomputeBoundsUnlessRunning(Graph& graph, const KvTest& test) {
    if (!test.isRunning())
        graph.recomputeRanges();
}

void QueueForLoading(const KvRunPtr& run, const KvTest& test, const std::vector<std::int32_t>& kinds,
                     std::int32_t position) {
    // The hold lasts to the end of the function, so the queue entry and the load request are both
    // made under the run lock.
    Vantrel::Platform::NamedMutexHold hold(KvRun::runLock(), UINT32_MAX);
    if (!hold.held())
        return; // asked again at the next rebuild
    QueueRunForLoading(run);
    KvRun::requestLoad(run, test.testName(), test.loadDirection(), kinds, position);
}

} // namespace

// ---- process-wide state

std::vector<Rectangle2>& MainViewGraphs::tabRects() {
    // Returned by reference, so callers change the one shared list. This list, the titles and the
    // view windows use the view's index in the test and must keep the same length.
    static std::vector<Rectangle2> rects;
    return rects;
}

std::vector<std::wstring>& MainViewGraphs::tabTitles() {
    static std::vector<std::wstring> titles;
    return titles;
}

std::vector<ZendalLayoutWindow::Window>& MainViewGraphs::viewWindows() {
    static std::vector<Window> windows;
    return windows;
}

std::int32_t& MainViewGraphs::loadingDotIndex() {
    static std::int32_t index = 0;
    return index;
}

std::vector<SmartCountedPtr<GraphWindow>> MainViewGraphs::graphWindowsOf(const Window& container) {
    std::vector<SmartCountedPtr<GraphWindow>> windows;
    if (!container)
        return windows;
    for (const Window& child : container->children())
        if (SmartCountedPtr<GraphWindow> window = child.dynamicCast<GraphWindow>())
            windows.push_back(std::move(window));
    return windows;
}

ZendalLayoutWindow::Window MainViewGraphs::activeViewWindow() {
    const std::vector<Window>& windows = viewWindows();
    // The index has to fit both lists, because the test's views can change before the next rebuild
    // brings the windows into line. A merged view passes the check but yields its empty window.
    if (!gKvTestPtr || !IsViewIndex(*gKvTestPtr, activeViewIndex) ||
        activeViewIndex >= static_cast<std::int32_t>(windows.size()))
        return {};
    return windows[static_cast<std::size_t>(activeViewIndex)];
}

// ---- construction

MainViewGraphs::MainViewGraphs(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {
    setTextStyle(OSMainAccess::current()->newTextStyle(kFontName, kFontSize, 0));
    // Nothing is built here; the flag makes the next tick do the first rebuild.
    if (gKvTestPtr)
        gKvTestPtr->setGraphsDirty(true);
}

MainViewGraphs::~MainViewGraphs() = default;

void MainViewGraphs::drawHook(DeviceContext) {}

// ---- tables

MainViewGraphs::Grid MainViewGraphs::gridForCount(std::int32_t count) const {
    if (count <= 1)
        return {1, 1};
    if (count == 2)
        return {2, 1};
    if (count <= 4)
        return {2, 2};
    if (count <= 6)
        return {3, 2};
    if (count <= 9)
        return {3, 3};
    // For 10 graphs the root is 3, giving 4 columns by 3 rows. The cells can fall short, as with
    // 15 graphs in 12 cells, which buildViewGraphs evens out with more rows.
    const auto root = static_cast<std::int32_t>(std::floor(std::sqrt(static_cast<double>(count))));
    return {root + 1, root};
}

MainViewGraphs::AxisLabels MainViewGraphs::axisLabelsForGraphKind(std::int32_t kind) const {
    if (kind < 0 || kind >= static_cast<std::int32_t>(std::size(kKindLabels)))
        return {};
    const KindLabels& entry = kKindLabels[kind];
    AxisLabels labels;
    labels.title = PhraseTextOf(entry.title);
    labels.horizontalKind = entry.horizontalKind;
    labels.verticalKind = entry.verticalKind;
    labels.horizontalName = PhraseTextOf(entry.horizontalName);
    // A kind without a unit keeps the bare name instead of showing empty brackets.
    const std::wstring horizontalUnit = UnitLabelForKind(entry.horizontalKind);
    if (!horizontalUnit.empty())
        labels.horizontalName += L" (" + horizontalUnit + L")";
    labels.verticalLabel =
        entry.fixedVertical ? std::wstring(entry.verticalLabel) : PhraseTextOf(entry.verticalLabel);
    labels.verticalLabel += L" (" + UnitLabelForKind(entry.verticalKind) + L")";
    return labels;
}

std::int32_t MainViewGraphs::layoutModeForView(const KvGraphView& view) const {
    // Every other mode therefore guarantees at least one kind and one run, which buildViewGraphs
    // relies on when it takes the first kind.
    if (view.graphKinds.empty() || view.runs.empty())
        return 0;
    const bool oneRun = view.runs.size() == 1;
    // The overlay choice counts only for one kind with several runs; a single run gives mode 1
    // whatever it says.
    if (view.graphKinds.size() == 1)
        return oneRun ? 1 : (view.overlayRuns ? 2 : 3);
    return oneRun ? 4 : 5;
}

// ---- rebuilding

void MainViewGraphs::rebuildGraphs() {
    // The lists are emptied before the test is checked, so no tabs or windows stay behind once
    // there is no current test.
    tabRects().clear();
    tabTitles().clear();
    viewWindows().clear();
    if (!gKvTestPtr)
        return;
    KvTest& test = *gKvTestPtr;
    std::vector<KvGraphView>& views = test.graphViews();
    if (!views.empty()) {
        // Existing views keep their kinds and merges; only their runs are collected afresh from
        // the present selection.
        for (KvGraphView& view : views)
            view.runs.clear();
    } else {
        // Defaults for a test without views, one view per kind. Sample geometry takes precedence:
        // with it the mass kinds 6 and 7 are not added even if the mass channel is enabled.
        std::vector<std::int32_t> kinds{2, 1, 0};
        if (CurrentTestHasSampleGeometry())
            kinds = {3, 4, 5};
        else if (IsMassChannelEnabled())
            kinds = {2, 1, 0, 6, 7};
        for (const std::int32_t kind : kinds)
            views.push_back({true, -1, {kind}, {}});
    }

    // The kinds of all views without duplicates, in order of first appearance: views with kinds 2,
    // 1 and 2, 0 give 2, 1, 0. Each load request carries the whole list.
    std::vector<std::int32_t> allKinds;
    for (const KvGraphView& view : views)
        for (const std::int32_t kind : view.graphKinds)
            if (std::find(allKinds.begin(), allKinds.end(), kind) == allKinds.end())
                allKinds.push_back(kind);
    const std::vector<KvRunPtr> runs = ShownRuns(test);
    for (std::size_t position = 0; position < runs.size(); ++position) {
        const KvRunPtr& run = runs[position];
        for (KvGraphView& view : views)
            view.runs.push_back(run);
        // The colour follows the position among the shown runs, so a run can change colour when
        // the selection changes.
        run->setColourByIndex(static_cast<std::int32_t>(position));
        // Rebuilds can come often; a run whose load state has left 0 is not requested again.
        if (!run->hasSamples() && run->loadState() == 0)
            QueueForLoading(run, test, allKinds, static_cast<std::int32_t>(position));
    }

    const int paneWidth = width();
    // The views cannot be empty here, since defaults were added above, so the division is valid.
    // Merged views count in it although they get no tab, and the remainder stays unused: 1000
    // pixels over 3 views give 333 each.
    const int tabWidth = paneWidth / static_cast<int>(views.size());
    int tabX = 0;
    for (const KvGraphView& view : views) {
        tabTitles().emplace_back();
        // A merged view still gets an entry in all three lists, otherwise the indexes of the views
        // after it would shift.
        if (view.hostView != -1) {
            tabRects().push_back({});
            viewWindows().emplace_back();
            continue;
        }
        tabRects().push_back({static_cast<double>(tabX), 0.0, static_cast<double>(tabWidth),
                              static_cast<double>(kTabStripHeight)});
        tabX += tabWidth;
        viewWindows().emplace_back(
            new ZendalLayoutWindow(0, kTabStripHeight, paneWidth, height() - kTabStripHeight, L"Unknown"));
    }
    // Merged views are passed over, as they have no window to fill. For the others this also
    // writes the tab title left blank above.
    for (std::size_t index = 0; index < views.size(); ++index)
        if (views[index].hostView == -1)
            buildViewGraphs(static_cast<std::int32_t>(index));
}

void MainViewGraphs::buildViewGraphs(std::int32_t viewIndex) {
    if (!gKvTestPtr || !IsViewIndex(*gKvTestPtr, viewIndex) ||
        viewIndex >= static_cast<std::int32_t>(viewWindows().size()))
        return;
    const KvTest& test = *gKvTestPtr;
    const KvGraphView& view = test.graphViews()[static_cast<std::size_t>(viewIndex)];
    const Window& container = viewWindows()[static_cast<std::size_t>(viewIndex)];
    if (!container)
        return;
    // Lets the method run again on a window that already has graphs, without doubling them.
    container->removeAllChildren();
    // The graphs belong to the runs and outlive the removed windows, so paths cached for the old
    // layout are dropped before the new windows draw them.
    for (const KvRunPtr& run : view.runs)
        for (const RunGraphPtr& graph : run->graphs())
            if (const SmartCountedPtr<Graph> drawn = graph.dynamicCast<Graph>())
                drawn->dropPathCache();

    const std::int32_t mode = layoutModeForView(view);
    // Without kinds or runs the window stays empty and the tab title blank.
    if (mode == 0)
        return;
    const auto runCount = static_cast<std::int32_t>(view.runs.size());
    const auto kindCount = static_cast<std::int32_t>(view.graphKinds.size());
    // Modes 1 and 2 share one window, mode 3 has one per run, modes 4 and 5 one per kind.
    const std::int32_t graphCount = mode <= 2 ? 1 : (mode == 3 ? runCount : kindCount);
    // For 15 graphs gridForCount gives 4 columns by 3 rows; the division rounded up, (15 + 3) / 4,
    // raises the rows to 4.
    Grid grid = gridForCount(graphCount);
    // From 10 graphs on the grid can be short of cells; the extra graphs get rows of their own.
    grid.rows = std::max(grid.rows, (graphCount + grid.columns - 1) / grid.columns);
    const int cellWidth = width() / grid.columns;
    const int cellHeight = (height() - kTabStripHeight) / grid.rows;

    std::wstring title;
    std::int32_t plotCount = 0;
    // Each call overwrites the captured title, so in a view of several kinds the last kind names
    // the tab.
    const auto addPlot = [&test, &title, this](GraphWindow& window, const KvRunPtr& run, std::int32_t kind) {
        const AxisLabels labels = axisLabelsForGraphKind(kind);
        // The run may have no graph of this kind yet. The plot is added all the same, because its
        // batch name, run number and kind are what the tick later matches to put the real graph
        // in.
        SmartCountedPtr<Graph> graph = GraphOfKind(*run, kind);
        if (graph)
            RecomputeBoundsUnlessRunning(*graph, test);
        const GraphPlotPtr plot(new GraphPlot(graph, run->getMaterialBatchName(), run->getRunNo(), kind));
        window.addPlot(plot, labels.horizontalKind, labels.horizontalName, labels.verticalKind,
                       labels.verticalLabel);
        title = labels.title;
    };
    std::int32_t cell = 0;
    const auto newWindow = [&]() {
        // Cells fill column by column: with 3 rows, cell 4 lands in column 1, row 1. The counter
        // must advance only after both coordinates are taken.
        const int x = (cell / grid.rows) * cellWidth;
        const int y = (cell % grid.rows) * cellHeight;
        ++cell;
        SmartCountedPtr<GraphWindow> window(new GraphWindow(x, y, cellWidth, cellHeight));
        container->addChild(window);
        return window;
    };
    const std::int32_t firstKind = view.graphKinds.front();
    switch (mode) {
    case 1:
    case 2: {
        const SmartCountedPtr<GraphWindow> window = newWindow();
        // Mode 1 differs only in having a single run, so both modes lay every run into the same
        // window.
        for (const KvRunPtr& run : view.runs) {
            addPlot(*window, run, firstKind);
            ++plotCount;
        }
        break;
    }
    case 3:
        for (const KvRunPtr& run : view.runs)
            addPlot(*newWindow(), run, firstKind);
        break;
    default:
        for (const std::int32_t kind : view.graphKinds) {
            // Each kind has its own window, and all runs are overlaid in it.
            const SmartCountedPtr<GraphWindow> window = newWindow();
            for (const KvRunPtr& run : view.runs)
                addPlot(*window, run, kind);
        }
        break;
    }
    // Only overlaid runs of one kind show their number: three of them add " (3)" to the title.
    if (mode == 2 && plotCount >= 2)
        title += L" (" + std::to_wstring(plotCount) + L")";
    tabTitles()[static_cast<std::size_t>(viewIndex)] = title;
}

void MainViewGraphs::moveTab(std::int32_t from, std::int32_t to) {
    if (!gKvTestPtr || !IsViewIndex(*gKvTestPtr, from) || !IsViewIndex(*gKvTestPtr, to))
        return;
    std::vector<KvGraphView>& views = gKvTestPtr->graphViews();
    // The two views trade places and those between stay put: moving A onto C in A, B, C gives C,
    // B, A.
    std::swap(views[static_cast<std::size_t>(from)], views[static_cast<std::size_t>(to)]);
    // The pressed tab follows the moved view, so a drag in progress keeps hold of the same one.
    m_pressedTab = to;
    // Done at once so that the tab rectangles and titles already match the new order. The flag set
    // below makes the next tick refresh the plots as well.
    rebuildGraphs();
    activeViewIndex = to;
    gKvTestPtr->setGraphsDirty(true);
}

// ---- the tick

void MainViewGraphs::animate() {
    tick();
}

void MainViewGraphs::tick() {
    // Without a test the method ends here, so the children are not animated either.
    if (!gKvTestPtr)
        return;
    // The local pointer keeps the whole tick on one test, even if the global one is replaced on
    // the way.
    const KvTestPtr test = gKvTestPtr;
    if (test->graphsDirty()) {
        // Must come before the refresh below, which puts the runs' graphs into the windows made
        // here.
        rebuildGraphs();
        for (const KvRunPtr& run : ShownRuns(*test)) {
            // A run without graphs gets one for each of the eight kinds, whichever kinds the views
            // show, so a later change of views finds them present.
            if (run->graphs().empty()) {
                run->clearGraphs();
                for (const std::int32_t kind : kGraphKindsOfARun)
                    run->addGraph(test->loadDirection(), kind);
            }
            if (run->graphs().empty())
                continue;
            // The windows of all views are refreshed, not just the active one, so switching tabs
            // needs no rebuild.
            for (const Window& container : viewWindows()) {
                for (const SmartCountedPtr<GraphWindow>& window : graphWindowsOf(container)) {
                    // Has to precede this run's replacements, so that the first one to match
                    // starts the ranges over instead of widening the old ones.
                    window->resetRanges();
                    for (const RunGraphPtr& runGraph : run->graphs()) {
                        const SmartCountedPtr<Graph> graph = runGraph.dynamicCast<Graph>();
                        if (!graph)
                            continue;
                        RecomputeBoundsUnlessRunning(*graph, *test);
                        const GraphPlotPtr plot(new GraphPlot(graph, run->getMaterialBatchName(), run->getRunNo(),
                                                              graph->graphKind()));
                        // Every graph is offered to every window. A window without a matching plot
                        // answers false, which is expected and ignored.
                        window->replacePlot(plot, graph->graphKind());
                    }
                }
            }
        }
    }
    // Cleared before the test's own step, so a flag raised during performRunAction or by a child's
    // animation survives until the next tick.
    test->setGraphsDirty(false);
    test->performRunAction();
    // The base is named explicitly: a plain animate() would call this class's override and recurse
    // through tick.
    ZendalLayoutWindow::animate();
}
