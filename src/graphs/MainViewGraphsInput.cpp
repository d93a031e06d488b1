// The graph pane's input: tab taps, reordering and merging by drags, and the events it passes on to the
// active view's graph windows.
#include "MainViewGraphs.h"

#include "ApplicationMessagePoster.h"
#include "CurrentGraphKind.h"
#include "GraphDragState.h"
#include "GraphToolState.h"
#include "GraphWindow.h"
#include "RequestRedraw.h"
#include "StepListHost.h"

namespace {

using Event = ZendalLayoutEvent;

bool HasViews() {
    return gKvTestPtr && !gKvTestPtr->graphViews().empty();
}

// Each graph window of the now active view brings the selection flag up to date and the toolbar follows.
void ActivateViewWindows() {
    // Only the number of windows matters here: three windows run the two calls three times, no
    // window runs neither. Callers set activeViewIndex first, since the count comes from the view
    // active at that moment.
    for (std::size_t count = MainViewGraphs::graphWindowsOf(MainViewGraphs::activeViewWindow()).size(); count > 0;
         --count) {
        UpdateAnnotationSelectionFlag();
        StepListHost::current().refreshDesktopParts();
    }
}

} // namespace

bool MainViewGraphs::routeToActiveChildren(ZendalLayoutEvent event, int* closeFlag) {
    const Window window = activeViewWindow();
    if (!window)
        return false;
    // The children get positions relative to their window: y 80 in a window placed at y 50 becomes
    // y 30. The event is a copy, so the caller's own keeps pane coordinates.
    event.translate(-window->x(), -window->y());
    return window->routePointerToChildren(event, closeFlag);
}

// Returns the first tab under the position, or -1. The right edge is excluded so that adjoining
// tabs do not both match: a tab at x 100 of width 80 takes 100 to 179. Tabs without width are
// skipped, as in drawTabs, but still count in the index.
std::int32_t MainViewGraphs::tabAt(int x, int y) const {
    const std::vector<Vantrel::Geometry::Rectangle2>& rects = tabRects();
    for (std::size_t index = 0; index < rects.size(); ++index) {
        const Vantrel::Geometry::Rectangle2& rect = rects[index];
        if (rect.m_width <= 0.0)
            continue;
        if (x >= rect.m_x && x < rect.m_x + rect.m_width && y >= rect.m_y && y <= rect.m_y + rect.m_height)
            return static_cast<std::int32_t>(index);
    }
    return -1;
}

// A press must lie inside the pane, but moves and releases are taken anywhere while the mouse is
// captured or a drag is under way, so a drag that leaves the pane still gets its end.
bool MainViewGraphs::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    switch (event.kind()) {
    case Event::kLeftDown:
    case Event::kRightDown:
    case Event::kWheel:
    case Event::kLeftDoubleClick:
    case Event::kSecondFingerDown:
        return event.x() >= 0 && event.x() <= width() && event.y() >= 0 && event.y() <= height();
    case Event::kPointerMove:
    case Event::kTwoFingerMove:
    case Event::kTwoFingerEnd:
        return hasMouseCapture() || m_dragState != kIdle || IsGraphDragActive();
    case Event::kLeftUp:
        return hasMouseCapture() || m_dragState != kIdle;
    case Event::kRightUp:
        return hasMouseCapture() || IsGraphDragActive();
    default:
        return false;
    }
}

bool MainViewGraphs::handleInput(ZendalLayoutEvent event, int* closeFlag) {
    // Guards the handlers below: handleLeftRelease dereferences gKvTestPtr without a check of its
    // own.
    if (!HasViews())
        return false;
    RequestRedraw();
    switch (event.kind()) {
    case Event::kLeftDown:
        return handleLeftPress(event, closeFlag);
    case Event::kPointerMove:
        handleMove(event, closeFlag);
        return false;
    case Event::kLeftUp:
        handleLeftRelease(event, closeFlag);
        return true;
    case Event::kRightDown:
        routeToActiveChildren(event, closeFlag);
        return true;
    case Event::kRightUp:
        releaseMouse();
        return routeToActiveChildren(event, closeFlag);
    case Event::kWheel:
    case Event::kLeftDoubleClick:
    case Event::kTwoFingerEnd:
    case Event::kTwoFingerMove:
    case Event::kSecondFingerDown:
        return routeToActiveChildren(event, closeFlag);
    default:
        return false;
    }
}

// A tab press is only remembered here; the view changes on release, because the press may still
// become a reorder or a merge. A press in the strip beside the tabs leaves the state idle and
// returns false.
bool MainViewGraphs::handleLeftPress(const ZendalLayoutEvent& event, int* closeFlag) {
    m_dragState = kIdle;
    const int x = event.x();
    const int y = event.y();
    if (x >= 0 && x <= width() && y >= 0 && y <= kTabStripHeight) {
        const std::int32_t tab = tabAt(x, y);
        if (tab >= 0) {
            m_pressedTab = tab;
            m_dragState = kPressedOnTab;
            captureMouse();
            return true;
        }
    }
    const Window window = activeViewWindow();
    // The line y == kTabStripHeight belongs to both areas, and a tab found there has already won.
    // The state is set before routing, so the release reaches the window whatever the routing
    // returns.
    if (y >= kTabStripHeight && y <= height() && window) {
        m_dragState = kPressedInGraph;
        return window->routePointerEvent(event, closeFlag);
    }
    return false;
}

void MainViewGraphs::handleMove(const ZendalLayoutEvent& event, int* closeFlag) {
    const std::int32_t tab = tabAt(event.x(), event.y());
    switch (m_dragState) {
    case kIdle:
    case kPressedInGraph:
        routeToActiveChildren(event, closeFlag);
        return;
    case kPressedOnTab:
        // Whichever happens first decides the gesture: reaching another tab starts a reorder,
        // leaving the strip downwards starts a merge. Neither turns into the other, as both states
        // last until the release.
        if (tab >= 0 && tab != m_pressedTab) {
            m_dragState = kDraggingAlongTabs;
            moveTab(m_pressedTab, tab);
        } else if (event.y() > kTabStripHeight) {
            m_dragState = kDraggingIntoGraph;
        }
        return;
    case kDraggingAlongTabs:
        if (tab >= 0 && tab != m_pressedTab)
            moveTab(m_pressedTab, tab);
        return;
    default:
        return;
    }
}

void MainViewGraphs::handleLeftRelease(const ZendalLayoutEvent& event, int* closeFlag) {
    releaseMouse();
    const bool inStrip =
        event.x() >= 0 && event.x() <= width() && event.y() >= 0 && event.y() <= kTabStripHeight;
    const std::int32_t tab = inStrip ? tabAt(event.x(), event.y()) : -1;
    KvTest& test = *gKvTestPtr;
    std::vector<KvGraphView>& views = test.graphViews();
    const auto isView = [&views](std::int32_t index) {
        return index >= 0 && index < static_cast<std::int32_t>(views.size());
    };
    switch (m_dragState) {
    case kPressedInGraph:
        if (const Window window = activeViewWindow())
            window->routePointerEvent(event, closeFlag);
        break;
    case kPressedOnTab:
        // Press and release on the same tab make a tap. The index has to change before
        // ActivateViewWindows, which counts the windows of the new view.
        if (tab >= 0 && tab == m_pressedTab) {
            ApplicationMessagePoster::instance().postMessage(ZendalDataGuid(L"DoneCoefDefinition"),
                                                             ApplicationMessagePoster::kApplicationMessage, {}, {},
                                                             {}, {}, {});
            DeselectAllGraphAnnotations();
            GraphToolState::current().setGraphToolKind(0);
            activeViewIndex = tab;
            ActivateViewWindows();
            test.setStatisticsDirty(true);
        }
        test.setGraphsDirty(true);
        break;
    case kDraggingAlongTabs:
        if (tab >= 0 && tab != m_pressedTab) {
            activeViewIndex = tab;
            ActivateViewWindows();
        }
        break;
    case kDraggingIntoGraph:
        // Merges the pressed tab's view into the active one. The indices are checked because
        // activeViewIndex outlives a change of test, and front() needs at least one kind. Example:
        // tab 2 with kinds {3} dropped on active view 0 with {2} gives view 0 the kinds {2, 3};
        // view 2 stays in the list with hostView 0.
        if (m_pressedTab != activeViewIndex && isView(m_pressedTab) && isView(activeViewIndex) &&
            !views[static_cast<std::size_t>(m_pressedTab)].graphKinds.empty()) {
            KvGraphView& active = views[static_cast<std::size_t>(activeViewIndex)];
            KvGraphView& pressed = views[static_cast<std::size_t>(m_pressedTab)];
            active.overlayRuns = false;
            active.hostView = -1;
            pressed.overlayRuns = true;
            pressed.hostView = activeViewIndex;
            active.graphKinds.push_back(pressed.graphKinds.front());
            rebuildGraphs();
        }
        test.setGraphsDirty(true);
        break;
    default:
        break;
    }
    // Reset only now, because the switch above reads the state.
    m_dragState = kIdle;
    RequestRedraw();
    setPressed(false);
}
