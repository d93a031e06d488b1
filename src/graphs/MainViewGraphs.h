#pragma once

#include "GraphAxis.h"
#include "GraphPrintLayout.h"
#include "KvTest.h"
#include "Rectangle2.h"
#include "ZendalLayoutWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class GraphWindow;

// The graph pane of the main screen's centre panel. It shows the selected runs of the current test over
// the axis pairs (graph kinds) of the test's graph views: one tab per view, the active view's graph
// windows below the 36-pixel tab strip. Tabs are tapped to switch, dragged along the strip to reorder
// and dragged down onto the active view to merge. The views live in the test, so the layout follows the
// test; the tab rectangles, titles and view windows are process-wide and remade on every rebuild, which
// happens on the tick after the test's graphsDirty flag is set. Each update pass runs one tick of the
// running test. GUI thread only.
class MainViewGraphs : public ZendalLayoutWindow {
public:
    // A named event nobody handled; the window tree then offers it to the next window.
    static constexpr int kNotHandled = 6200;
    static constexpr int kTabStripHeight = 36;
    static constexpr int kFontSize = 28;
    static constexpr const wchar_t* kFontName = L"Segoe UI Semibold";

    // Gesture states of the pane.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kPressedInGraph = 1;
    static constexpr std::int32_t kPressedOnTab = 2;
    static constexpr std::int32_t kDraggingAlongTabs = 3;
    static constexpr std::int32_t kDraggingIntoGraph = 4;

    struct AxisLabels {
        std::wstring title;
        std::wstring horizontalName;
        std::wstring verticalLabel;
        std::int32_t horizontalKind = 0;
        std::int32_t verticalKind = 0;
    };
    struct Grid {
        std::int32_t columns = 1;
        std::int32_t rows = 1;
        bool operator==(const Grid&) const = default;
    };

    // Named "Unknown"; sets the current test's graphsDirty flag.
    MainViewGraphs(int x, int y, int width, int height);
    ~MainViewGraphs() override;

    // ---- Own operations, in slot order ----
    virtual void drawTabs(DeviceContext dc);
    // Paints the active view's window, when there is one.
    virtual void drawActiveView(DeviceContext dc);
    virtual void drawHook(DeviceContext dc);
    // Remakes the tabs, titles and view windows (and the default views of a test without any) and
    // queues the shown runs that have no samples for loading. Nothing without a current test.
    virtual void rebuildGraphs();
    // 0 or 1: 1 x 1; 2: 2 x 1; 3-4: 2 x 2; 5-6: 3 x 2; 7-9: 3 x 3; from 10: floor(sqrt) + 1 x floor(sqrt).
    virtual Grid gridForCount(std::int32_t count) const;
    // Kinds outside 0-7 give empty texts and data kinds 0.
    virtual AxisLabels axisLabelsForGraphKind(std::int32_t kind) const;
    virtual void buildViewGraphs(std::int32_t viewIndex);
    virtual int tabStripHeight() const { return kTabStripHeight; }
    // Swaps the two views, rebuilds and makes `to` the active view. Indexes outside the views do nothing.
    virtual void moveTab(std::int32_t from, std::int32_t to);
    // 0 no kinds or no runs; one kind: 1 one run, 2 overlaid runs, 3 a graph per run; several kinds:
    // 4 one run, 5 several runs.
    virtual std::int32_t layoutModeForView(const KvGraphView& view) const;

    // ---- Overrides of the window ----
    // The tick: the rebuild when asked for, the shown runs' plots refreshed, one tick of the test, then
    // the children and animations.
    void animate() override;
    void tick();
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    // The loading overlay, then the base's clip restore.
    void endClip(DeviceContext dc) override;
    void paintContent(DeviceContext dc) override { draw(dc); }
    void draw(DeviceContext dc);
    // The graph toolbar's tool ids and the annotation commands (code 300); every other event goes to the
    // active view's graph windows while a run is selected, then to the base.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    int handleNamedEvent(const ZendalDataGuid& key, int code, const std::wstring& text1, const std::wstring& text2,
                         const std::wstring& text3, const std::wstring& text4, const std::wstring& text5);

    // ---- State ----
    std::int32_t dragState() const { return m_dragState; }
    std::int32_t pressedTab() const { return m_pressedTab; }

    // Process-wide, one entry per view of the current test (merged views: an empty rectangle, an empty
    // window).
    static std::vector<Vantrel::Geometry::Rectangle2>& tabRects();
    static std::vector<std::wstring>& tabTitles();
    static std::vector<Window>& viewWindows();
    // 0-9: where the loading indicator's dot is.
    static std::int32_t& loadingDotIndex();
    // The window of the active view; empty when activeViewIndex names none.
    static Window activeViewWindow();
    // The graph windows among the container's children, in order; none for an empty container.
    static std::vector<SmartCountedPtr<GraphWindow>> graphWindowsOf(const Window& container);

private:
    // The tab under the point, -1 for none.
    std::int32_t tabAt(int x, int y) const;
    bool handleLeftPress(const ZendalLayoutEvent& event, int* closeFlag);
    void handleMove(const ZendalLayoutEvent& event, int* closeFlag);
    void handleLeftRelease(const ZendalLayoutEvent& event, int* closeFlag);
    // The active view's window's children, the event moved into the window; false without the window.
    static bool routeToActiveChildren(ZendalLayoutEvent event, int* closeFlag);
    int handleToolId(const std::wstring& id);

    std::int32_t m_dragState = kIdle;
    std::int32_t m_pressedTab = -1;
};

// A run is selected (RunViewsAccess::selectedRun) or the current test runs; false without a current test.
bool GraphPaneShowsRuns();
// The active view as a picture of its window's size on white, onto the clipboard. Nothing without
// views, without a run shown or without the active view's window.
void CopyGraphToClipboard();
// The active view printed into the page: scaled to the page width and placed at the page's left, its top
// plus the layout's graph offset (positionY) plus 20. Nothing in the same cases as the copy.
void DrawGraphIntoPrintArea(MainViewGraphs::DeviceContext dc, const GraphPrintLayout& page);
// A tick label one digit shorter; the graph axes' ShortenNumberText under the pane's name for it.
inline std::wstring TrimNumberTextLastDigit(const std::wstring& text) {
    return ShortenNumberText(text);
}
