/*
 * Shows a ZendalListView as a scrollable table and turns presses, drags, wheel steps and named
 * events into calls on that view. A press captures the mouse and picks a gesture mode from where
 * it landed, moves may change that mode, and the release acts on the mode it finds. Column and row
 * positions are worked out from the view on each call, while m_firstRow and m_pixelOffset hold the
 * scroll position that input and painting share. One edit box at a time can lie over a cell, and
 * it is closed before another opens. Painting has the view rebuild its rows before anything is
 * measured.
 */
#include "ZendalLayoutListWindow.h"

#include "LargestFittingSize.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "ListViewDrawing.h"
#include "MakeRgbColor.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "PopupWindowList.h"
#include "RequestRedraw.h"
#include "ShellPrograms.h"
#include "TwoStylesWidth.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalListView.h"
#include "ZendalSeamRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Both hooks stay null until installed. Without them testRunning() answers false and clickRows
// leaves out the desktop refresh.
ZendalLayoutListWindow::TestRunningQuery g_testRunning = nullptr;
ZendalLayoutListWindow::RefreshDesktopParts g_refreshDesktopParts = nullptr;

constexpr int kCharacterEnter = 13;
// Pixels on either side of a column edge that still grab it: an edge at x = 170 is hit from 160 to
// 180.
constexpr int kEdgeZone = 10;
// Sideways travel of up to 15 pixels still counts as a click on release; from 16 on, a move over a
// row is a swipe when the view drags rows.
constexpr int kClickSlack = 15;
constexpr int kListMoveThreshold = 16;
// Strip at the right end of the header where a press goes to the header extra, if the view has
// one, before column edges are looked at.
constexpr int kHeaderExtraZone = 40;
constexpr int kRoundedCorner = 20;
// A two-style header's rest is this much smaller than its first letter, and shrinks to fit its column down
// to the smallest size; a header longer still starts at its column's left and loses its end at the right.
constexpr int kHeaderRestDrop = 8;
constexpr int kSmallestHeaderRest = 9;
constexpr int kHeaderInset = 2;

SmartCountedPtr<NimbralOSTextStyle> HeaderFont(int size) {
    return OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", size, 0);
}

// The header within its column, its first letter the larger: as large as fits, centred unless asked left.
void DrawTwoStylesHeader(NimbralOSDeviceContext& dc, int left, int right, int bottom, NimbralOSColor colour,
                         const std::wstring& header, const SmartCountedPtr<NimbralOSTextStyle>& style,
                         bool leftAligned) {
    // A style of size 30 gives a largest rest of 22, and a column from 0 to 104 leaves 100 pixels
    // of room after the inset on both sides.
    const int largest = style->fontSize() - kHeaderRestDrop;
    const int room = right - left - 2 * kHeaderInset;
    // Measures with the same pair of fonts that is drawn below, the first letter kHeaderRestDrop
    // larger than the rest. At the largest size the given style serves for the first letter, so no
    // second font is made for it.
    const auto widthAt = [&](int rest) {
        return TwoStylesWidth(dc, header, rest == largest ? style : HeaderFont(rest + kHeaderRestDrop),
                              HeaderFont(rest));
    };
    // The lower bound is capped by the upper one: a style of size 16 has a largest rest of 8,
    // below the usual smallest of 9, and the range would otherwise be upside down.
    const int rest = LargestFittingSize(largest, std::min(largest, kSmallestHeaderRest), room, widthAt);
    const SmartCountedPtr<NimbralOSTextStyle> first =
        rest == largest ? style : HeaderFont(rest + kHeaderRestDrop);
    if (leftAligned || widthAt(rest) > room)
        dc.drawTextTwoStyles(left + kHeaderInset, 0, right, bottom, colour, header, first, HeaderFont(rest));
    else
        dc.drawTextTwoStylesCentred(left, 0, right, bottom, colour, header, first, HeaderFont(rest));
}

// Shared by all list windows: only one gesture runs at a time (the capture is exclusive).
Vantrel::CommonData::Timer& LongPressTimer() {
    // Created on first use. handlePress restarts it and handleRelease asks whether it has run out,
    // which tells a long press on a header from a click.
    static Vantrel::CommonData::Timer timer;
    return timer;
}

// Takes the leading decimal number: "12px" gives 12, and a text without a number gives 0, so an
// empty event text means column, row or size 0.
int ReadNumber(const std::wstring& text) {
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    return static_cast<int>(value);
}

// The lambda reads the pointer when it is called, so the answer follows a later install.
const ZendalSeamRegistry::Declaration kTestRunningQuerySeam("ZendalLayoutListWindow::installTestRunningQuery",
                                                            [] { return g_testRunning != nullptr; });
const ZendalSeamRegistry::Declaration
    kRefreshDesktopPartsSeam("ZendalLayoutListWindow::installRefreshDesktopParts",
                             [] { return g_refreshDesktopParts != nullptr; });

} // namespace

void ZendalLayoutListWindow::installTestRunningQuery(TestRunningQuery query, std::source_location where) {
    g_testRunning = query;
    kTestRunningQuerySeam.recordInstall(where);
}

void ZendalLayoutListWindow::installRefreshDesktopParts(RefreshDesktopParts refresh,
                                                        std::source_location where) {
    g_refreshDesktopParts = refresh;
    kRefreshDesktopPartsSeam.recordInstall(where);
}

bool ZendalLayoutListWindow::testRunning() { return g_testRunning && g_testRunning(); }

// The view is kept as a plain pointer, used without a null test and not deleted by the destructor.
// It must be non-null and stay alive as long as the window is used.
ZendalLayoutListWindow::ZendalLayoutListWindow(int x, int y, int width, int height, ZendalListView* view)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_view(view) {
    ListViewDrawing::installIfNone();
}

ZendalLayoutListWindow::~ZendalLayoutListWindow() {
    // Hands the horizontal scroll position back through the sink, so a sink that is set must still
    // exist when the window is destroyed.
    if (m_offsetSink)
        *m_offsetSink = m_pixelOffset;
}

// Geometry

int ZendalLayoutListWindow::rowHeight() const {
    // A view that gives no positive height gets one from the font: size 20 makes rows of 27
    // pixels. The result is a divisor in rowsPerPage and visibleRowUnder, so it must not become 0.
    const int fromView = m_view->rowHeight();
    if (fromView > 0)
        return fromView;
    return textStyle()->fontSize() + 7;
}

int ZendalLayoutListWindow::headerRows() const {
    // A second header row counts only when there is a first one.
    if (!m_view->hasHeaderRow())
        return 0;
    return m_view->hasSecondHeaderRow() ? 2 : 1;
}

int ZendalLayoutListWindow::rowsPerPage() const {
    // Whole rows only: a height of 310 with rows of 30 and a header gives 10 - 1 = 9. drawRows
    // draws one row more to fill the part left over at the bottom.
    return height() / rowHeight() - (m_view->hasHeaderRow() ? 1 : 0);
}

int ZendalLayoutListWindow::columnWidthAt(int column) const {
    // A negative width from the view means that the column takes what is left of the window to its
    // right.
    const int width = m_view->columnWidth(column);
    if (width >= 0)
        return width;
    return this->width() - columnLeft(column);
}

int ZendalLayoutListWindow::columnLeft(int column) const {
    int left = 0;
    for (int c = 0; c < column; ++c) {
        const int width = m_view->columnWidth(c);
        // In a window 400 wide with view widths 100 and -1, column 1 starts at 100 and takes 300,
        // so whatever follows it starts at 400.
        left += width >= 0 ? width : this->width() - left;
    }
    return left;
}

int ZendalLayoutListWindow::columnRight(int column) const { return columnLeft(column) + columnWidthAt(column); }

int ZendalLayoutListWindow::totalColumnWidth() const {
    const int count = m_view->columnCount();
    return (count > 0 ? columnRight(count - 1) : 0) + m_view->extraWidth();
}

int ZendalLayoutListWindow::columnUnder(int x) const {
    const int count = m_view->columnCount();
    int left = 0;
    for (int c = 0; c < count; ++c) {
        const int right = left + columnWidthAt(c);
        // Both ends belong to the column, so on a shared border the left column wins: with two
        // columns of 100, x = 100 gives column 0. The pixel offset is not applied here.
        if (x >= left && x <= right)
            return c;
        left = right;
    }
    return -1;
}

int ZendalLayoutListWindow::columnEdgeUnder(int x) const {
    const int count = m_view->columnCount();
    // Starts at the scrolled position, so x is a plain window coordinate. With an offset of -30
    // and two columns of 100, the edges lie at 70 and 170.
    int left = m_pixelOffset;
    for (int c = 0; c < count; ++c) {
        const int right = left + columnWidthAt(c);
        // The edge left of column c is the right edge of c - 1, and that column is the one to
        // resize. The first column's left edge therefore never matches, and where two zones
        // overlap the left edge wins.
        if (c > 0 && x >= left - kEdgeZone && x <= left + kEdgeZone)
            return c - 1;
        if (x >= right - kEdgeZone && x <= right + kEdgeZone)
            return c;
        left = right;
    }
    return -1;
}

int ZendalLayoutListWindow::visibleRowUnder(int y) const {
    const int h = rowHeight();
    const int place = y / h - headerRows();
    // The test on y itself is needed because the division rounds towards zero: y = -5 would
    // otherwise count as the first place. With rows of 30, one header row and m_firstRow 12, y =
    // 75 is place 2 - 1 = 1, so row 13.
    if (y < 0 || place < 0)
        return -1;
    const int row = m_firstRow + place;
    return row < m_view->rowCount() ? row : -1;
}

// Scrolling

void ZendalLayoutListWindow::postScrollEvent() {
    if (m_view->postsScrollEvents())
        LayoutHost::current().postMessage(L"ScrollUpDownEvent", LayoutCode::kEvent, L"", L"", L"", L"", L"");
}

void ZendalLayoutListWindow::scrollDown() {
    ++m_firstRow;
    // Takes the step back when it would leave a gap under the last row: with 20 rows and a page of
    // 9, m_firstRow stops at 11. The scroll event is posted even if nothing moved, and the redraw
    // is left to the caller.
    if (m_view->rowCount() < m_firstRow + rowsPerPage())
        --m_firstRow;
    postScrollEvent();
}

void ZendalLayoutListWindow::scrollUp() {
    m_firstRow = std::max(m_firstRow - 1, 0);
    postScrollEvent();
}

// Edit box

void ZendalLayoutListWindow::closeEditBoxesOf(const ZendalListView& view) {
    // Walks the top window and all popups with a stack instead of recursion, since the view can be
    // shown by a list at any depth.
    LayoutHost& host = LayoutHost::current();
    std::vector<ZendalLayoutWindow*> pending;
    if (host.topWindow())
        pending.push_back(host.topWindow().get());
    for (std::size_t index = 0; index < host.popups().size(); ++index)
        pending.push_back(host.popups().at(index).get());
    while (!pending.empty()) {
        ZendalLayoutWindow* const window = pending.back();
        pending.pop_back();
        // Lists are matched by the address of their view, so several windows on the same view each
        // close their box.
        if (auto* const list = dynamic_cast<ZendalLayoutListWindow*>(window); list && list->m_view == &view)
            list->removeEditBox(true);
        for (const Window& child : window->children())
            pending.push_back(child.get());
    }
}

void ZendalLayoutListWindow::removeEditBox(bool tellView) {
    if (!m_editBox)
        return;
    // Taking the focus away is what makes the box store or discard its text, so this comes before
    // the view is told and before the pointer is dropped.
    m_editBox->setFocusFlag(false);
    // False is passed where the view itself asked for the removal in paintContent, and for the
    // RemoveEditBoxNow event.
    if (tellView)
        m_view->editBoxRemoved();
    m_editBox->markForRemoval();
    // A cleared pointer makes a second call harmless and lets clearFocusInTree fall back to the
    // base class.
    m_editBox = nullptr;
}

void ZendalLayoutListWindow::openEditBox(int column, int row, SmartCountedPtr<ZendalEditing> editor) {
    const int h = rowHeight();
    // The editor must not be null, and an earlier box must already be closed, because m_editBox is
    // simply overwritten below. The focus is left to the caller.
    m_cellEditor = editor;
    // The box works on a new string filled from the editor's text, not on the view's own cell
    // data.
    m_cellValue = SmartCountedPtr<ZendalDataUnicodeString>(new ZendalDataUnicodeString(editor->text()));
    // The box is placed from m_firstRow: row 14 with m_firstRow 12, one header row and rows of 30
    // has its top at (14 - 12 + 1) * 30 = 90. The extra pixel in width and height covers the grid
    // lines on the right and below.
    m_editBox = SmartCountedPtr<ZendalLayoutEditBox>(
        new ZendalLayoutEditBox(L"cId2", columnLeft(column), (row - m_firstRow + headerRows()) * h,
                                columnWidthAt(column) + 1, h + 1, m_cellValue, editor, L"NomX", false));
    m_editBox->setBackgroundColour(MakeRgbColor(255, 255, 255));
    m_editBox->setTextStyle(textStyle());
    addChild(m_editBox);
    RequestRedraw();
}

bool ZendalLayoutListWindow::focusNext() {
    // Closes the current cell before the view is asked for the next one, so its text is already
    // dealt with when the view chooses.
    removeEditBox(true);
    int column = 0;
    int row = 0;
    SmartCountedPtr<ZendalEditing> editor = m_view->nextEditableCell(column, row);
    // With no editable cell left, the focus moves on by the base class's rule.
    if (!editor)
        return ZendalLayoutWindow::focusNext();
    openEditBox(column, row, editor);
    m_editBox->setFocusFlag(true);
    return true;
}

void ZendalLayoutListWindow::clearFocusInTree() {
    if (!m_editBox) {
        ZendalLayoutWindow::clearFocusInTree();
        return;
    }
    // Removing the box already takes its focus away, so the base class is not needed here.
    removeEditBox(true);
}

// Input

bool ZendalLayoutListWindow::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    // While a test runs the list refuses everything; handleInput repeats the check for events that
    // reach it another way.
    if (testRunning())
        return false;
    const bool inside = event.x() >= 0 && event.x() <= width() && event.y() >= 0 && event.y() <= height();
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
    case ZendalLayoutEvent::kWheel:
        return inside;
    case ZendalLayoutEvent::kPointerMove:
    case ZendalLayoutEvent::kLeftUp:
        // Moves and releases count only during a gesture, but then without regard to position, so
        // a drag that leaves the window is still followed to its end.
        return hasMouseCapture();
    case ZendalLayoutEvent::kCharacter:
        return event.character() == kCharacterEnter;
    default:
        return false;
    }
}

bool ZendalLayoutListWindow::handleInput(ZendalLayoutEvent event, int*) {
    if (testRunning())
        return false;
    // Enter ends a cell edit, unless the view wants the key for itself.
    if (event.kind() == ZendalLayoutEvent::kCharacter && event.character() == kCharacterEnter &&
        !m_view->takesEnter()) {
        clearFocusInTree();
        return true;
    }
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        handlePress(event);
        break;
    case ZendalLayoutEvent::kPointerMove:
        handleMove(event);
        break;
    case ZendalLayoutEvent::kLeftUp:
        handleRelease(event);
        break;
    case ZendalLayoutEvent::kWheel: {
        // One wheel notch is 120. A delta of 240 scrolls up twice, and -120 makes steps -1, so
        // only the second loop runs, once. Less than a full notch does nothing.
        const int steps = event.wheelDelta() / 120;
        for (int i = 0; i < steps; ++i)
            scrollUp();
        for (int i = 0; i < -steps; ++i)
            scrollDown();
        RequestRedraw();
        break;
    }
    default:
        break;
    }
    return true;
}

void ZendalLayoutListWindow::handlePress(const ZendalLayoutEvent& event) {
    const int x = event.x();
    const int y = event.y();
    const int h = rowHeight();
    // The capture is what lets acceptsPointerEvent pass the moves and the release that follow.
    captureMouse();
    m_gestureMode = kModeNone;
    m_pressX = m_lastX = x;
    m_pressY = m_lastY = y;
    m_physics.press(x, y);
    m_horizontalDrag = false;
    m_rowsDragged = false;
    m_pressedColumn = -1;
    m_pressedColumnWidth = 100;
    // Ends any cell edit.
    removeEditBox(true);
    // Runs from the press on, for the long-press test in handleRelease.
    LongPressTimer().start(LongPressWaitSecs());
    if (m_view->hasHeaderButtonRow() && y >= h && y <= 2 * h) {
        // This gesture is complete with the press. Giving up the capture keeps the moves and the
        // release from being taken as a click or a drag.
        releaseMouse();
        m_view->headerButtonPressed(m_lastX, m_lastY);
        m_gestureMode = kModeHeaderButtonRow;
        RequestRedraw();
        return;
    }
    if (y >= 0 && y <= headerRows() * h && m_view->hasHeaderRow()) {
        // The order decides overlaps: the header extra's strip first, then a column edge, then the
        // column itself. columnEdgeUnder is asked only if the view allows resizing at all.
        const int edge = m_view->columnsResizable() ? columnEdgeUnder(x) : -1;
        if (x >= width() - kHeaderExtraZone && x <= width() && m_view->hasHeaderExtra()) {
            m_gestureMode = kModeHeaderOutside;
        } else if (edge >= 0) {
            clearFocusInTree();
            m_pressedColumn = edge;
            if (m_view->columnResizable(edge)) {
                // The width at the press is the base for the whole drag; handleMove adds the full
                // distance to it each time.
                m_pressedColumnWidth = columnWidthAt(edge);
                m_gestureMode = kModeResizing;
            } else {
                // An edge that may not be moved gets a mode that neither handleMove nor
                // handleRelease acts on, so the press does not turn into a click on the column
                // beside it.
                m_gestureMode = kModeHeaderEdge;
            }
        } else {
            const int column = columnUnderWithOffset(x);
            if (column < 0) {
                m_gestureMode = kModeHeaderOutside;
            } else {
                clearFocusInTree();
                m_pressedColumn = column;
                m_pressedColumnWidth = columnWidthAt(column);
                m_gestureMode = kModeHeaderColumn;
            }
        }
        RequestRedraw();
        return;
    }
    if (x >= 0 && x <= width())
        m_gestureMode = kModeRows;
}

void ZendalLayoutListWindow::handleMove(const ZendalLayoutEvent& event) {
    const int x = event.x();
    const int y = event.y();
    const int h = rowHeight();
    // Distances are taken from the press point, which the swipe and row scrolling code below moves
    // along as it uses them up.
    const int dx = x - m_pressX;
    const int dy = y - m_pressY;
    m_lastX = x;
    m_lastY = y;
    // The press began in the first header row and the pointer is now above or below that row.
    const bool headerDragOut = m_view->headerDragEnabled() && m_pressY >= 0 && m_pressY <= h && (y < 0 || y > h);
    switch (m_gestureMode) {
    case kModeNone:
    case kModeRows:
        if (m_view->dragsRows() && x >= 0 && x <= width()) {
            const int row = visibleRowUnder(y);
            // A press at x = 200 that has reached 180 gives dx = -20 and a swipe to the left. The
            // press point then moves to 180, so the next swipe needs its own 16 pixels.
            if (row >= 0 && (dx < -kClickSlack || dx > kClickSlack)) {
                if (dx < 0)
                    m_view->rowSwipedLeft(row);
                else
                    m_view->rowSwipedRight(row);
                m_pressX += dx;
                m_gestureMode = kModeNone;
            }
        }
        // Scrolling rows moves m_pressY, which can bring it into the header's range although the
        // press began on a row. The m_rowsDragged test keeps that from passing as a header drag.
        if (headerDragOut && !m_rowsDragged) {
            releaseMouse();
            m_view->headerDragged(dy);
            m_gestureMode = kModeNone;
        }
        m_physics.move(x, y);
        if (m_view->dragsRows() && m_pressY > headerRows() * h) {
            // Scrolls a whole row for each row height passed and keeps the remainder: with rows of
            // 30 and a press at 200, y = 130 scrolls twice and leaves m_pressY at 140, 10 pixels
            // short of being used up.
            while (y - m_pressY < -h) {
                scrollDown();
                m_pressY -= h;
                m_rowsDragged = true;
            }
            while (y - m_pressY > h) {
                scrollUp();
                m_pressY += h;
                m_rowsDragged = true;
            }
        }
        if (m_view->dragsHorizontally()) {
            // Sideways scrolling starts only after more than one row height, then stays on until
            // the next press, even if the pointer comes back.
            if (std::abs(dx) > h)
                m_horizontalDrag = true;
            if (m_horizontalDrag) {
                const int before = m_pixelOffset;
                m_pixelOffset = std::min(m_offsetAtPress + dx, 0);
                const int total = totalColumnWidth();
                // Stops when the last column reaches the right border: 600 pixels of columns in a
                // window of 400 allow no less than -200. For columns narrower than the window this
                // gives a positive offset, which paintContent sets back to 0.
                if (total < width() - m_pixelOffset)
                    m_pixelOffset = width() - total;
                // An open edit box moves by the same difference as the columns, so it stays on its
                // cell.
                if (m_editBox)
                    m_editBox->setPosition(m_editBox->x() + m_pixelOffset - before, m_editBox->y());
            }
        }
        // From the first move on, the mode is kModeNone. handleRelease relies on this to tell a
        // drag or fling from a press that never moved.
        m_gestureMode = kModeNone;
        break;
    case kModeResizing:
        // Counted from the width at the press, not the last width set, so a drag past a limit and
        // back follows the pointer again.
        m_view->setColumnWidth(m_pressedColumn,
                               std::clamp(m_pressedColumnWidth + dx, kMinimumColumnWidth, kMaximumColumnWidth));
        break;
    case kModeHeaderColumn:
        if (y < 0 || y > h)
            break;
        // A column that can't be moved waits for the release, where a click or long press is
        // decided; paintHeader shows it in red meanwhile.
        if (!m_view->columnMovable(m_pressedColumn)) {
            m_gestureMode = kModeHeaderClickPending;
        } else if (std::abs(dx) >= kListMoveThreshold) {
            if (m_view->columnSelectable(m_pressedColumn))
                m_view->selectColumn(m_pressedColumn);
            // This first call names the same column as source and target; the moves that follow
            // name the column under the pointer.
            m_view->moveColumn(m_pressedColumn, m_pressedColumn);
            m_gestureMode = kModeMovingColumn;
        }
        break;
    case kModeHeaderOutside:
        if (headerDragOut) {
            releaseMouse();
            m_view->headerDragged(dy);
            m_gestureMode = kModeNone;
        }
        break;
    case kModeMovingColumn: {
        int target = columnUnderWithOffset(x);
        // Left of the window the target is -1; past the last column or the right border it is
        // kAfterLastColumn.
        if (x < 0)
            target = -1;
        else if (target < 0 || x > width())
            target = ZendalListView::kAfterLastColumn;
        // moveColumn returns the index to go on with, so the next move starts from where the
        // column is now.
        if (target != m_pressedColumn)
            m_pressedColumn = m_view->moveColumn(m_pressedColumn, target);
        break;
    }
    default:
        break;
    }
    RequestRedraw();
}

void ZendalLayoutListWindow::clickRows(int x, int y) {
    removeEditBox(true);
    const int row = visibleRowUnder(y);
    // A click beside the rows clears the view's check marks and ends there, with no cell to edit.
    if (row < 0) {
        PlayButtonPressSound();
        m_view->clearChecks();
        if (g_refreshDesktopParts)
            g_refreshDesktopParts(false);
        return;
    }
    if (m_view->wantsRowPressPoint())
        m_view->rowPressedAt(row, x, y);
    const int column = columnUnder(x);
    const int state = m_view->cellCheckState(column, row);
    // A checked cell is clicked with 0 and an unchecked one with 1, which toggles it. The view
    // returns the first row to show, so this must come before openEditBox, which places the box by
    // m_firstRow.
    m_firstRow = m_view->rowClicked(column, row, state ? 0 : 1, x, height(), m_firstRow);
    PlayButtonPressSound();
    SmartCountedPtr<ZendalEditing> editor = m_view->cellEditor(column, row);
    if (!editor)
        return;
    openEditBox(column, row, editor);
    m_editBox->setFocusFlag(true);
}

void ZendalLayoutListWindow::handleRelease(const ZendalLayoutEvent& event) {
    const int x = event.x();
    const int y = event.y();
    const int h = rowHeight();
    const int dx = x - m_pressX;
    releaseMouse();
    int mode = m_gestureMode;
    // The mode is kModeNone once the pointer has moved. If the rows are now flinging or were
    // scrolled by the drag, the release is no click; otherwise it is judged as one below.
    if (mode == kModeNone) {
        m_physics.markReference();
        m_physics.release();
        if (m_physics.isFlinging() || m_rowsDragged) {
            m_pressedColumn = -1;
            return;
        }
        mode = kModeRows;
    }
    switch (mode) {
    case kModeRows:
        // The offset reached so far is the base for the next sideways drag.
        m_offsetAtPress = m_pixelOffset;
        if (x >= 0 && x <= width() && std::abs(dx) <= kClickSlack)
            clickRows(x, y);
        break;
    case kModeHeaderClickPending:
        clearFocusInTree();
        if (y >= 0 && y <= h) {
            const int column = columnUnderWithOffset(x);
            // Options are asked for only if the press was held long enough and ended on the column
            // it began on; any other release selects the column under the pointer, if it can be
            // selected.
            if (LongPressTimer().isExpired() && column == m_pressedColumn) {
                if (m_view->columnOptionsOffered(column))
                    m_view->columnOptionsRequested(column);
            } else if (m_view->columnSelectable(column)) {
                m_view->selectColumn(column);
            }
        }
        RequestRedraw();
        break;
    case kModeHeaderOutside:
        clearFocusInTree();
        if (m_view->hasHeaderRow() && y >= 0 && y <= h) {
            const int extra = m_view->headerExtraWidth();
            if (m_view->hasHeaderExtra() && x >= width() - extra - 8 && x <= width()) {
                m_view->setHeaderExtraWidth(extra + x - width() + 8);
            } else {
                const int column = columnUnderWithOffset(x);
                // Right of the last column there is only the trailing action, the plus sign drawn
                // by paintHeader.
                if (column < 0) {
                    if (m_view->trailingActionOffered())
                        m_view->trailingActionRequested();
                } else if (m_view->columnOptionsOffered(column)) {
                    m_view->columnOptionsRequested(column);
                }
            }
        }
        RequestRedraw();
        break;
    case kModeMovingColumn:
        m_view->endColumnMove();
        break;
    default:
        break;
    }
    // Clears the gesture so that paintHeader and drawRows stop marking a column.
    m_gestureMode = kModeNone;
    m_pressedColumn = -1;
}

void ZendalLayoutListWindow::animate() {
    if (m_physics.isFlinging())
        m_physics.step(m_firstRow, m_lastDrawnRow, 1);
}

// Named events and queries

int ZendalLayoutListWindow::handleQuery(const ZendalDataGuid& key, int, std::wstring, std::wstring,
                                        std::wstring, std::wstring, std::wstring) {
    // Tab is blocked only if the view asks for it; other queries are reported as not handled.
    if (key == ZendalDataGuid(L"BlockTab") && m_view->blocksTab())
        return LayoutCode::kQueryYes;
    return LayoutCode::kQueryNotHandled;
}

int ZendalLayoutListWindow::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                        std::wstring text2, std::wstring text3, std::wstring text4,
                                        std::wstring text5) {
    if (code != LayoutCode::kEvent)
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    const std::wstring& name = key.text();
    const int rowCount = m_view->rowCount();
    const int page = rowsPerPage();
    // The texts carry column, row and font size. The editor is fetched first, so when the cell has
    // none an open box stays as it is.
    if (name == L"AddEditBoxNow") {
        const int column = ReadNumber(text1);
        const int row = ReadNumber(text2);
        SmartCountedPtr<ZendalEditing> editor = m_view->cellEditor(column, row);
        if (editor) {
            removeEditBox(true);
            openEditBox(column, row, editor);
            // Replaces the list's own style, which openEditBox has just given the box.
            m_editBox->setTextStyle(
                OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", ReadNumber(text3), 0));
            focusFirst();
        }
        return LayoutCode::kEventHandledUsual;
    }
    if (name == L"RemoveEditBoxNow") {
        if (m_editBox) {
            // The view is not told, and the on-screen keyboard is closed only if a box was really
            // open.
            removeEditBox(false);
            CloseOnScreenKeyboard();
        }
        return LayoutCode::kEventHandledUsual;
    }
    if (name == L"KeyboardEnterField") {
        // Without the focus the event is reported as not handled.
        if (!isFocused())
            return LayoutCode::kEventNotHandled;
        clearFocusInTree();
        return LayoutCode::kEventHandledUsual;
    }
    if (name == L"VKUpArrow") {
        scrollUp();
    } else if (name == L"VKDownArrow") {
        scrollDown();
    } else if (name == L"VKPageDown") {
        m_firstRow += page;
        // With 20 rows and a page of 9, going on from row 5 gives 14, which is pulled back to 11.
        // A list shorter than a page would end up negative here, hence the max below.
        if (rowCount < m_firstRow + page)
            m_firstRow = rowCount - page;
        m_firstRow = std::max(m_firstRow, 0);
    } else if (name == L"VKPageUp") {
        m_firstRow = std::max(m_firstRow - page, 0);
    } else if (name == L"VKHome") {
        m_firstRow = 0;
    } else if (name == L"VKEnd") {
        m_firstRow = std::max(rowCount - page, 0);
    } else {
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    }
    RequestRedraw();
    return LayoutCode::kEventHandledUsual;
}

// Painting

void ZendalLayoutListWindow::paintBackground(DeviceContext dc) {
    if (!m_rounded) {
        ZendalLayoutWindow::paintBackground(dc);
        return;
    }
    dc->fillRoundRectSmooth(0, 0, width() - 1, height() - 1, kRoundedCorner, backgroundColour());
}

void ZendalLayoutListWindow::paintBorder(DeviceContext) {}

// Returns in columnsEnd where the columns end on screen, or 0 when there is no header row or no
// column. Row -1 in the calls to the view stands for the header.
void ZendalLayoutListWindow::paintHeader(DeviceContext dc, int& columnsEnd) {
    const int h = rowHeight();
    const int w = width();
    const int count = m_view->columnCount();
    const NimbralOSColor grid = ToOSColor(m_view->gridColour());
    const NimbralOSColor resizeBand = MakeRgbColor(128, 255, 128);
    const SmartCountedPtr<NimbralOSTextStyle> style = textStyle();
    columnsEnd = 0;
    if (!m_view->hasHeaderRow() || count == 0) {
        if (m_view->hasLineBelow(-1))
            dc->drawLine(0, 0, w - 1, 0, grid);
        if (m_view->hasHeaderExtra())
            m_view->drawHeaderExtra(dc, 0, 0, 0, 0, w - m_view->headerExtraWidth(), 0, w, h, style);
        return;
    }
    dc->fillRect(0, 0, w - 1, h, ToOSColor(m_view->headerColour(-1)));
    if (m_view->hasLineBelow(-1)) {
        if (m_view->hasSecondHeaderRow())
            dc->drawLine(0, 2 * h, w, 2 * h, grid);
        dc->drawLine(0, h, w, h, grid);
    }
    int left = m_pixelOffset;
    for (int c = 0; c < count; ++c) {
        const int cw = columnWidthAt(c);
        // The red fill shows a pressed column that waits for its release, and it goes before the
        // view's own highlight.
        if (m_gestureMode == kModeHeaderClickPending && c == m_pressedColumn)
            dc->fillRect(left + 1, 0, left + cw - 1, h, MakeRgbColor(255, 0, 0));
        else if (m_view->isHighlighted(c, -1))
            dc->fillRect(left, 0, left + cw, h, ToOSColor(m_view->highlightColour(c, -1)));
        else
            dc->fillRect(left, 0, left + cw, h, ToOSColor(m_view->headerColour(c)));
        if (m_view->hasHeaderExtra())
            m_view->drawHeaderExtra(dc, 0, 0, 0, 0, w - m_view->headerExtraWidth(), 0, w, h, style);
        if (c > 0) {
            // The line left of column c is the edge of c - 1, so the band appears there while c -
            // 1 is being resized. The last column's edge is handled after the loop.
            if (m_gestureMode == kModeResizing && m_pressedColumn == c - 1)
                dc->fillRect(left - 2, 0, left + 2, h, resizeBand);
            else
                dc->drawLine(left, 0, left, h, grid);
        }
        const std::wstring header = m_view->columnHeader(c);
        const NimbralOSColor headerText = ToOSColor(m_view->headerTextColour());
        if (m_view->headerTwoStyles(c)) {
            DrawTwoStylesHeader(*dc, left, left + cw, h, headerText, header, style,
                                m_view->headerLeftAligned(c));
            const std::wstring caption = m_view->headerCaption(c);
            if (!caption.empty())
                dc->drawTextRight(left, 2, left + cw - 4, 16, MakeRgbColor(255, 255, 255), caption,
                                  OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 16, 0));
        } else if (m_view->headerLeftAligned(c)) {
            dc->drawText(left + 2, 0, left + cw, h, headerText, header, style);
        } else {
            dc->drawTextCentred(left, 0, left + cw, h, headerText, header, style);
        }
        // Two dots show the sort direction: the larger one is the lower for 1 and the upper for
        // -1. Any other value draws none.
        const int direction = m_view->columnSortDirection(c);
        if (direction == 1) {
            dc->fillCircleSmooth(left + 6, 12, 4, backgroundColour());
            dc->fillCircleSmooth(left + 6, 5, 2, backgroundColour());
        } else if (direction == -1) {
            dc->fillCircleSmooth(left + 6, 5, 4, backgroundColour());
            dc->fillCircleSmooth(left + 6, 12, 2, backgroundColour());
        }
        left += cw;
    }
    const int end = left;
    if (m_gestureMode == kModeResizing && m_pressedColumn == count - 1)
        dc->fillRect(end - 2, 0, end + 2, h, resizeBand);
    else
        dc->drawLine(end, 0, end, h, grid);
    columnsEnd = end;
    // Two crossing lines make a plus sign just right of the last column, and columnsEnd moves 10
    // pixels to the right.
    if (m_view->trailingActionOffered()) {
        const NimbralOSColor black = MakeRgbColor(0, 0, 0);
        dc->drawLine(end + 13, h / 2 - 4, end + 13, h / 2 + 5, black);
        dc->drawLine(end + 9, h / 2, end + 18, h / 2, black);
        columnsEnd = end + 10;
    }
}

void ZendalLayoutListWindow::paintContent(DeviceContext dc) {
    const int w = width();
    const int hgt = height();
    const int h = rowHeight();
    const int r = headerRows();
    // Must come first, as the row count and all that follows are read from the rebuilt rows.
    m_view->rebuildRows();
    const int rowCount = m_view->rowCount();
    const int page = rowsPerPage();
    m_firstDrawnRow = 0;
    m_lastDrawnRow = rowCount - 1;
    if (m_view->dropsEditBox())
        removeEditBox(false);
    const int reveal = m_view->columnToReveal();
    if (reveal != -1) {
        // Brings a column that sticks out on the right back in: in a window of 400, a column at
        // 450 with a width of 100 gives the offset -150 and is drawn from 300 to 400. The request
        // is then cleared so that later scrolling is not undone.
        if (columnRight(reveal) + m_pixelOffset > w)
            m_pixelOffset = w - columnWidthAt(reveal) - columnLeft(reveal);
        m_view->setColumnToReveal(-1);
    }
    // The list jumps to the selection only when the marker has changed; otherwise each paint would
    // undo the user's scrolling.
    if (m_view->changeMarker() != m_seenChangeCount) {
        m_seenChangeCount = m_view->changeMarker();
        int selected = -1;
        for (int row = rowCount - 1; row >= 0; --row)
            if (m_view->isRowSelected(row)) {
                selected = row;
                break;
            }
        // Moves only if the selected row is out of sight, and then puts it about mid-page: row 50
        // of 100 with a page of 9 gives min(50 - 4, 91) = 46. The max covers lists shorter than a
        // page.
        if (selected >= 0 && (selected < m_firstRow || selected >= m_firstRow + page))
            m_firstRow = std::max(std::min(selected - page / 2, rowCount - page), 0);
    }
    dc->saveClip();
    if (m_rounded)
        dc->clipToRoundRect(0, 0, w - 1, hgt - 1, kRoundedCorner);
    else
        dc->clipToRect(0, 0, w - 1, hgt - 1);
    // A sideways drag over columns narrower than the window leaves a positive offset, which would
    // open a gap at the left.
    if (m_pixelOffset > 0)
        m_pixelOffset = 0;

    int columnsEnd = 0;
    paintHeader(dc, columnsEnd);
    const SmartCountedPtr<NimbralOSTextStyle> style = textStyle();
    if (rowCount == 0 && !m_emptyTextKey.text().empty())
        dc->drawPhraseCentred(0, 0, w - 1, hgt - 1, ToOSColor(m_view->cellTextColour(-1, -1)), m_emptyTextKey,
                              style);
    if (m_view->hasSecondHeaderRow())
        m_view->drawSecondHeaderRow(dc, 0, 0, 0, 0, 0, h, w, 2 * h, style);
    if (rowCount > 0) {
        drawRows(dc, columnsEnd, page, m_firstRow, w);
        m_view->drawOverRows(dc, columnsEnd, page, m_firstRow, w, hgt);
        if (m_view->showsScrollIndicator() && rowCount > page) {
            // With a height of 306, one header row of 30 and a page of 9, the track is 270. For 90
            // rows the bar is 27 long, and at m_firstRow 45 it starts 135 down. The condition
            // above keeps rowCount from being 0 here.
            const int track = hgt - r * h - 6;
            const int length = track * page / rowCount;
            const int top = track * m_firstRow / rowCount;
            dc->fillRoundRectSmooth(w - 6, r * h + 3 + top, w - 2, r * h + 3 + top + length, 5,
                                    ToOSColor(m_view->scrollIndicatorColour()));
        }
    }
    // The frame comes after the rows so that no cell covers it.
    if (!m_view->plainBorder())
        dc->drawSunkenFrame(0, 0, w - 1, hgt - 1, borderColour());
    else if (!borderColour().m_none)
        dc->drawFrame(0, 0, w - 1, hgt - 1, borderColour());
    dc->clearClip();
    dc->restoreClip();
    m_view->clearRowsBuilt();
    m_view->paintFinished();
}

void ZendalLayoutListWindow::drawRows(DeviceContext dc, int, int rowsPerPage, int firstRow, int width) {
    const int h = rowHeight();
    const int r = headerRows();
    const int rowCount = m_view->rowCount();
    const int count = m_view->columnCount();
    const bool header = m_view->hasHeaderRow();
    const bool shade = header && m_view->shadesAlternateRows();
    const bool marks = m_view->marksCheckedCells();
    const bool cross = marks && m_view->checkMarkIsCross();
    const NimbralOSColor grid = ToOSColor(m_view->gridColour());
    const NimbralOSColor alternate = ToOSColor(m_view->alternateRowColour());
    const NimbralOSColor checkMark = ToOSColor(m_view->checkMarkColour());
    const SmartCountedPtr<NimbralOSTextStyle> style = textStyle();
    // One row beyond the page, for the part of a row left at the bottom: from row 5 with a page of
    // 9 this is 15, so rows 5 to 14 are drawn if there are that many.
    const int lastRow = std::min(rowCount, firstRow + rowsPerPage + 1);
    const int drawnBottom = (lastRow - firstRow + r) * h;
    const bool boundaries = m_view->hasLineBelow(-1) && count > 0;
    // A column's left boundary is drawn once the column's cells are, while its part of the picture is
    // still at hand: the same pixels as after all cells, as no cell draws left of its own column.
    const auto drawBoundary = [&](int c, int edge) {
        if (m_gestureMode == kModeResizing && m_pressedColumn == c - 1)
            dc->fillRect(edge - 2, r * h, edge + 2, drawnBottom, MakeRgbColor(128, 255, 128));
        else
            dc->drawLine(edge, r * h, edge, drawnBottom, grid);
    };

    int left = 0;
    for (int c = 0; c < count; ++c) {
        const int cw = columnWidthAt(c);
        const int right = left + cw;
        // The fills use the shifted edges, while drawCell gets the unshifted ones and the offset
        // as a separate argument.
        const int shiftedLeft = left + m_pixelOffset;
        const int shiftedRight = right + m_pixelOffset;
        // Cells wholly outside the window draw nothing that shows.
        if (shiftedRight >= 0 && shiftedLeft <= width) {
            for (int row = firstRow; row < lastRow; ++row) {
                const int top = (row - firstRow + r) * h;
                const int bottom = top + h;
                const bool highlighted = m_view->isHighlighted(c, row);
                // Leaves the top pixel, and from the second column on the left one, free for the
                // grid lines.
                if (highlighted)
                    dc->fillRect(c == 0 ? shiftedLeft : shiftedLeft + 1, top + 1, shiftedRight, bottom,
                                 ToOSColor(m_view->highlightColour(c, row)));
                if (marks && m_view->cellCheckState(c, row) != 0) {
                    if (cross)
                        dc->drawCross(shiftedLeft, top, shiftedLeft + cw, bottom, checkMark);
                    else
                        dc->fillRect(shiftedLeft, top, shiftedRight, bottom,
                                     highlighted ? ToOSColor(m_view->highlightColour(c, row)) : checkMark);
                } else if (shade && (row % 2) == 1) {
                    dc->fillRect(shiftedLeft, top, shiftedLeft + cw, bottom, alternate);
                }
                // The line below the cells is drawn once for the row, after them all.
                m_view->drawCell(dc, count, c, m_pixelOffset, row, left + 2, top + 1, right - 2, bottom,
                                 style, 1.0);
            }
        }
        if (boundaries && c > 0)
            drawBoundary(c, shiftedLeft);
        left = right;
    }
    // The line after the last column closes the table.
    if (boundaries)
        drawBoundary(count, left + m_pixelOffset);
    // What is right of the columns and the view's extra width is filled row by row with the colour
    // the view gives for column -1.
    const int restLeft = totalColumnWidth() + 1 + m_pixelOffset;
    for (int row = firstRow; row < lastRow; ++row) {
        const int top = (row - firstRow + r) * h;
        const int bottom = top + h;
        // A selected row at the top of the page is filled from its very first pixel; other rows
        // leave that pixel to the line above them.
        const bool fromTop = row == firstRow && m_view->isRowSelected(row);
        dc->fillRect(restLeft, fromTop ? top : top + 1, width, bottom, ToOSColor(m_view->highlightColour(-1, row)));
        // Across every cell of the row: no cell draws its own.
        if (m_view->hasLineBelow(row))
            dc->drawLine(0, bottom, width, bottom, grid);
    }
}
