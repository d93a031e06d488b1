#pragma once

#include "Physics.h"
#include "SmartCountedPtr.h"
#include "Timer.h"
#include "ZendalDataGuid.h"
#include "ZendalLayoutWindow.h"

#include <source_location>

class ZendalDataUnicodeString;
class ZendalEditing;
class ZendalLayoutEditBox;
class ZendalListView;

// Shows the rows and columns of one bound list view. The view owns the data and answers every question
// about it; the list window keeps only the presentation: the first row on screen, the horizontal pixel
// offset, the gesture in progress, the fling and at most one edit box over a cell. It scrolls by whole
// rows, resizes and moves columns in the header, and is frozen while a test runs. GUI thread only.
class ZendalLayoutListWindow : public ZendalLayoutWindow {
public:
    // Gesture modes
    static constexpr int kModeNone = 0;
    static constexpr int kModeHeaderButtonRow = 1;
    static constexpr int kModeResizing = 2;
    static constexpr int kModeHeaderColumn = 3;
    static constexpr int kModeHeaderOutside = 4;
    static constexpr int kModeHeaderClickPending = 5;
    static constexpr int kModeHeaderEdge = 6;
    static constexpr int kModeMovingColumn = 7;
    static constexpr int kModeRows = 8;

    static constexpr int kMinimumColumnWidth = 40;
    static constexpr int kMaximumColumnWidth = 1000;

    // What the list asks of the application above the framework; until installed: no test runs, and
    // refreshing the desktop parts does nothing.
    using TestRunningQuery = bool (*)();
    using RefreshDesktopParts = void (*)(bool);
    static void installTestRunningQuery(TestRunningQuery query,
                                        std::source_location where = std::source_location::current());
    static void installRefreshDesktopParts(RefreshDesktopParts refresh,
                                           std::source_location where = std::source_location::current());

    // Every shown list window of the view (the top window's tree and the popups') closes its cell edit
    // box and hands what was typed to the view; nothing where none is open.
    static void closeEditBoxesOf(const ZendalListView& view);

    ZendalLayoutListWindow(int x, int y, int width, int height, ZendalListView* view);
    ~ZendalLayoutListWindow() override;

    // Overrides of the window
    void animate() override;
    void clearFocusInTree() override;
    bool focusNext() override;
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext dc) override;
    void paintContent(DeviceContext dc) override;
    int handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    // Added: draws the rows from the first row, rows per page + 1 of them at most.
    virtual void drawRows(DeviceContext dc, int columnsEnd, int rowsPerPage, int firstRow, int width);

    void scrollDown();
    void scrollUp();
    void setScrollPosition(int offset) { m_pixelOffset = offset; }
    void resetFirstRow() { m_firstRow = 0; }

    // Geometry
    int rowHeight() const;
    int headerRows() const;
    int rowsPerPage() const;
    int columnWidthAt(int column) const;
    int totalColumnWidth() const;
    int columnUnder(int x) const;
    int columnUnderWithOffset(int x) const { return columnUnder(x - m_pixelOffset); }
    // The column whose right edge lies within 10 pixels of x (offset applied), or -1.
    int columnEdgeUnder(int x) const;
    int columnLeft(int column) const;
    int columnRight(int column) const;

    void setOffsetSink(int* sink) { m_offsetSink = sink; }
    void setEmptyTextKey(const ZendalDataGuid& key) { m_emptyTextKey = key; }
    void setRounded(bool rounded) { m_rounded = rounded; }

    ZendalListView* view() const { return m_view; }
    int firstRow() const { return m_firstRow; }
    void setFirstRow(int row) { m_firstRow = row; }
    int pixelOffset() const { return m_pixelOffset; }
    int gestureMode() const { return m_gestureMode; }
    int pressedColumn() const { return m_pressedColumn; }
    const SmartCountedPtr<ZendalLayoutEditBox>& editBox() const { return m_editBox; }
    Physics& physics() { return m_physics; }

private:
    static bool testRunning();
    void postScrollEvent();
    void removeEditBox(bool tellView);
    void openEditBox(int column, int row, SmartCountedPtr<ZendalEditing> editor);
    void handlePress(const ZendalLayoutEvent& event);
    void handleMove(const ZendalLayoutEvent& event);
    void handleRelease(const ZendalLayoutEvent& event);
    void clickRows(int x, int y);
    void paintHeader(DeviceContext dc, int& columnsEnd);
    int visibleRowUnder(int y) const;

    int* m_offsetSink = nullptr;
    ZendalListView* m_view = nullptr;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_pixelOffset = 0;
    int m_firstRow = 0;
    bool m_horizontalDrag = false;
    bool m_rowsDragged = false;
    int m_offsetAtPress = 0;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_firstDrawnRow = 0;
    int m_lastDrawnRow = 0;
    ZendalDataGuid m_emptyTextKey;
    SmartCountedPtr<ZendalDataUnicodeString> m_cellValue;
    SmartCountedPtr<ZendalLayoutEditBox> m_editBox;
    SmartCountedPtr<ZendalEditing> m_cellEditor;
    int m_seenChangeCount = 0;
    Physics m_physics;
    bool m_rounded = false;
    int m_pressedColumn = -1;
    int m_pressedColumnWidth = 100;
    int m_gestureMode = kModeNone;
};
