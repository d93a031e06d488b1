#pragma once

#include "PrintPage.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

class NimbralOSDeviceContext;
class NimbralOSIcon;
class NimbralOSTextStyle;
class ZendalEditing;
class NimbralOSPrinting;
class ListPrintLayout;

// A colour answered by a view, field for field the drawing layer's colour (which lives above this
// folder): red, green, blue, transparency (0 opaque) and a none flag.
struct ListViewColour {
    std::int32_t m_red = 0;
    std::int32_t m_green = 0;
    std::int32_t m_blue = 0;
    std::int32_t m_transparency = 0;
    bool m_none = false;
};

// An opaque colour of the three components.
ListViewColour ListViewRgb(int red, int green, int blue);

class ZendalListView;

// What the list-view operations that draw or print reach through: the drawing layer installs its own at
// start-up (the list window does so when it is made); until then nothing is drawn or printed.
class ZendalListViewDrawing {
public:
    using DeviceContext = SmartCountedPtr<NimbralOSDeviceContext>;
    using Style = SmartCountedPtr<NimbralOSTextStyle>;

    ZendalListViewDrawing() = default;
    ZendalListViewDrawing(const ZendalListViewDrawing&) = delete;
    ZendalListViewDrawing& operator=(const ZendalListViewDrawing&) = delete;
    virtual ~ZendalListViewDrawing();

    virtual int drawCell(ZendalListView& view, DeviceContext dc, int columnCount, int column, int pixelOffset,
                         int row, int left, int top, int right, int bottom, Style style, double scale);

    // The print operations of ZendalListView, each for the view it is given; by default nothing is
    // printed and every height is 0.
    using Printing = NimbralOSPrinting;
    using Page = PrintPage;
    virtual std::vector<Page> paginate(ZendalListView& view, Printing& job, ListPrintLayout& layout,
                                       bool selectedOnly, bool graphFirst, bool withStatistics,
                                       const std::wstring& batch);
    virtual void printPages(ZendalListView& view, Printing& job, bool selectedOnly, bool withGraph,
                            bool withData, bool withStatistics, const std::wstring& batch);
    virtual int printHeader(ZendalListView& view, Printing& job, ListPrintLayout& layout);
    virtual void printFooter(ZendalListView& view, Printing& job, ListPrintLayout& layout, int base);
    virtual int printColumnHeaders(ZendalListView& view, Printing& job, ListPrintLayout& layout,
                                   bool selectedOnly, const Page& page, int cursor);
    virtual int printRows(ZendalListView& view, Printing& job, ListPrintLayout& layout, bool selectedOnly,
                          const Page& page, int cursor);
    virtual void printPageNumber(ZendalListView& view, Printing& job, ListPrintLayout& layout,
                                 bool selectedOnly, const Page& page, int base);
    virtual void printGraph(ZendalListView& view, Printing& job, ListPrintLayout& layout, bool selectedOnly,
                            int cursor);
    virtual int printHeaderHeight(ZendalListView& view, Printing& job, ListPrintLayout& layout);
    virtual int printFooterHeight(ZendalListView& view, Printing& job, ListPrintLayout& layout);
    virtual int printColumnHeaderHeight(ZendalListView& view, Printing& job, ListPrintLayout& layout);
    virtual int printPageNumberHeight(ZendalListView& view, Printing& job, ListPrintLayout& layout);

    static ZendalListViewDrawing& current();
    static bool isInstalled();
    // Null goes back to the one that draws nothing. It must outlive its use.
    static void install(ZendalListViewDrawing* drawing,
                        std::source_location where = std::source_location::current());
};

// The list-item height of the desktop-list catalogue, which sits above this folder; the stand settings
// install the reader at start-up. Until then 48 (the catalogue's own default).
using ListViewRowHeightSource = int (*)();
void InstallListViewRowHeightSource(ListViewRowHeightSource source,
                                    std::source_location where = std::source_location::current());

// The mix-in through which a manager or a view is shown by a list window as rows and columns and printed
// page by page. It carries no rows: every answer is a virtual operation, and the base answers an empty
// list that draws nothing. Rows and columns count from 0; rectangles are left, top, right, bottom.
class ZendalListView {
public:
    using DeviceContext = SmartCountedPtr<NimbralOSDeviceContext>;
    using Style = SmartCountedPtr<NimbralOSTextStyle>;

    using Printing = NimbralOSPrinting;
    using Page = PrintPage;
    // moveColumn's target after the last column.
    static constexpr int kAfterLastColumn = 1000000;

    ZendalListView() = default;
    ZendalListView(const ZendalListView&) = default;
    ZendalListView& operator=(const ZendalListView&) = default;

    // The operations below are in the mix-in's slot order.
    virtual ~ZendalListView();
    virtual void paintFinished();
    virtual void rebuildRows();
    virtual int rowRunIndex(int row);
    virtual void buildRows();
    virtual int cellLineCount(int column, int row);
    virtual int rowCount();
    virtual int columnCount();
    virtual int columnWidth(int column);
    virtual bool cellShrinksToFit(int column);
    virtual std::wstring cellText(int column, int row, int line);
    virtual ZendalDataGuid keyOf(int index);
    virtual SmartCountedPtr<ZendalEditing> cellEditor(int column, int row);
    virtual SmartCountedPtr<ZendalEditing> nextEditableCell(int& column, int& row);
    virtual void editBoxRemoved();
    virtual int isRowSelected(int row);
    virtual int cellCheckState(int column, int row);
    virtual void cellClicked(int column, int row, int newState);
    virtual bool postsScrollEvents();
    virtual bool rowQualifies(int row, bool first, bool second);
    virtual int rowClicked(int column, int row, int newState, int x, int listHeight, int firstRow);
    virtual int rowItem(int row);
    virtual void clearChecks();
    virtual int selectedRowCount();
    virtual int rowHeight();
    virtual bool columnHighlighting();
    virtual bool columnMovable(int column);
    virtual int moveColumn(int from, int to);
    virtual void endColumnMove();
    virtual bool matchesDefinition(int index);
    virtual bool columnResizable(int column);
    virtual bool columnUnitsSwitchable(int column);
    virtual void switchColumnUnits(int column);
    virtual bool trailingActionOffered();
    virtual void trailingActionRequested();
    virtual bool headerDragEnabled();
    virtual void headerDragged(int dy);
    virtual bool columnSelectable(int column);
    virtual void selectColumn(int column);
    virtual bool hasSecondHeaderRow();
    virtual void drawSecondHeaderRow(DeviceContext dc, int a, int b, int c, int d, int left, int top, int right,
                                     int bottom, Style style);
    virtual bool columnQuery(int column);
    virtual void columnNotice(int a, int b);
    virtual bool hasHeaderButtonRow();
    virtual void headerButtonPressed(int x, int y);
    // A named event asks the view to start its selection afresh; base nothing.
    virtual void resetSelection(const ZendalDataGuid& eventKey);
    virtual bool hasHeaderExtra();
    virtual int headerExtraWidth();
    virtual void setHeaderExtraWidth(int width);
    virtual void drawHeaderExtra(DeviceContext dc, int a, int b, int c, int d, int left, int top, int right,
                                 int bottom, Style style);
    virtual bool wantsRowPressPoint();
    virtual void rowPressedAt(int row, int x, int y);
    virtual void rowNotice(int value);
    virtual bool blocksTab();
    virtual bool columnEnabled(int column);
    virtual bool cellCentred(int column);
    virtual bool cellRightAligned(int column);
    virtual bool cellWrapped(int column);
    virtual bool headerTwoStyles(int column);
    virtual std::wstring headerCaption(int column);
    virtual void drawOverRows(DeviceContext dc, int columnsEnd, int rowsPerPage, int firstRow, int width,
                              int height);
    virtual int drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left,
                         int top, int right, int bottom, Style style, double scale);
    virtual bool isHighlighted(int column, int row);
    virtual bool marksCheckedCells();
    virtual bool checkMarkIsCross();
    virtual bool hasHeaderRow();
    virtual bool plainBorder();
    virtual std::wstring columnHeader(int column);
    virtual bool headerLeftAligned(int column);
    virtual bool dragsHorizontally();
    virtual bool dragsRows();
    virtual void rowSwipedLeft(int row);
    virtual void rowSwipedRight(int row);
    virtual bool takesEnter();
    virtual int extraWidth();
    virtual bool columnOptionsOffered(int column);
    virtual int columnSortDirection(int column);
    virtual int columnValue(int column);
    virtual void columnOptionsRequested(int column);
    virtual bool showsScrollIndicator();
    virtual bool shadesAlternateRows();
    virtual bool hasLineBelow(int row);
    virtual std::wstring cellSecondText(int column, int row);
    virtual SmartCountedPtr<NimbralOSIcon> cellIcon(int column, int row);
    virtual int cellFieldKind(int column, int row);
    virtual ListViewColour highlightColour(int column, int row);
    virtual ListViewColour headerColour(int column);
    virtual ListViewColour scrollIndicatorColour();
    virtual ListViewColour cellTextColour(int column, int row);
    virtual ListViewColour checkMarkColour();
    virtual ListViewColour alternateRowColour();
    virtual ListViewColour gridColour();
    virtual ListViewColour extraColour();
    virtual ListViewColour headerTextColour();
    virtual int columnToReveal();
    virtual void setColumnToReveal(int column);
    // Printing, page by page on the job, through the installed drawing layer (ZendalListViewDrawing);
    // positions are printer pixels, cursors measured from the layout's top.
    virtual std::vector<Page> paginate(Printing& job, ListPrintLayout& layout, bool selectedOnly,
                                       bool graphFirst, bool withStatistics, const std::wstring& batch);
    virtual void printPages(Printing& job, bool selectedOnly, bool withGraph, bool withData,
                            bool withStatistics, const std::wstring& batch);
    virtual int printHeader(Printing& job, ListPrintLayout& layout);
    virtual void printFooter(Printing& job, ListPrintLayout& layout, int base);
    virtual int printColumnHeaders(Printing& job, ListPrintLayout& layout, bool selectedOnly,
                                   const Page& page, int cursor);
    virtual int printRows(Printing& job, ListPrintLayout& layout, bool selectedOnly, const Page& page,
                          int cursor);
    virtual void printPageNumber(Printing& job, ListPrintLayout& layout, bool selectedOnly,
                                 const Page& page, int base);
    virtual void printGraph(Printing& job, ListPrintLayout& layout, bool selectedOnly, int cursor);
    virtual int printHeaderHeight(Printing& job, ListPrintLayout& layout);
    virtual int printFooterHeight(Printing& job, ListPrintLayout& layout);
    virtual int printColumnHeaderHeight(Printing& job, ListPrintLayout& layout);
    virtual int printPageNumberHeight(Printing& job, ListPrintLayout& layout);
    virtual std::wstring reportName();
    virtual bool dropsEditBox();
    virtual bool columnsResizable();
    virtual void setColumnWidth(int column, int width);

    // The rows-built flag: cleared by the list window after each paint.
    bool rowsBuilt() const { return m_rowsBuilt; }
    void clearRowsBuilt() { m_rowsBuilt = false; }
    // Runs buildRows when the rows are not built (outside a paint).
    void ensureRows();
    // The change marker: bumped whenever rows or selection change.
    std::int32_t changeMarker() const { return m_changeMarker; }
    void markChanged() { ++m_changeMarker; }

private:
    bool m_rowsBuilt = false;
    std::int32_t m_changeMarker = 0;
    std::int32_t m_columnToReveal = -1;
};
