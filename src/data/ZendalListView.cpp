/*
 * Supplies the base answers of a list view and links it to a drawing layer and a row-height source
 * installed from outside. A view overrides the operations it needs; the base describes an empty
 * list. Drawing and print calls go, together with the view, to the layer in force at that moment,
 * which can then ask the view for its contents. The two installed pointers are shared by all
 * views, while the rows-built flag belongs to each view and is settled before pagination and
 * printing.
 */
#include "ZendalListView.h"

#include "ZendalSeamRegistry.h"

#include <utility>

namespace {

// Stands in while no layer is installed, so current can return a reference in every case and
// callers need no null check.
ZendalListViewDrawing g_noDrawing;
// Not owned: nothing here deletes it, and null means that g_noDrawing answers.
ZendalListViewDrawing* g_drawing = nullptr;
ListViewRowHeightSource g_rowHeightSource = nullptr;
constexpr int kDefaultRowHeight = 48;

} // namespace

// Transparency and the none flag keep their defaults, 0 and false, so the colour is opaque; the
// components are stored as given, without clamping.
ListViewColour ListViewRgb(int red, int green, int blue) {
    ListViewColour colour;
    colour.m_red = red;
    colour.m_green = green;
    colour.m_blue = blue;
    return colour;
}

ZendalListViewDrawing::~ZendalListViewDrawing() = default;

// The base operations are defined rather than pure, so a layer may override only those it
// supports; the rest draw nothing.
int ZendalListViewDrawing::drawCell(ZendalListView&, DeviceContext, int, int, int, int, int, int, int, int,
                                    Style, double) {
    return 0;
}

std::vector<PrintPage> ZendalListViewDrawing::paginate(ZendalListView&, Printing&, ListPrintLayout&, bool,
                                                       bool, bool, const std::wstring&) {
    return {};
}
void ZendalListViewDrawing::printPages(ZendalListView&, Printing&, bool, bool, bool, bool,
                                       const std::wstring&) {}
int ZendalListViewDrawing::printHeader(ZendalListView&, Printing&, ListPrintLayout&) { return 0; }
void ZendalListViewDrawing::printFooter(ZendalListView&, Printing&, ListPrintLayout&, int) {}
int ZendalListViewDrawing::printColumnHeaders(ZendalListView&, Printing&, ListPrintLayout&, bool,
                                              const Page&, int) {
    return 0;
}
int ZendalListViewDrawing::printRows(ZendalListView&, Printing&, ListPrintLayout&, bool, const Page&, int) {
    return 0;
}
void ZendalListViewDrawing::printPageNumber(ZendalListView&, Printing&, ListPrintLayout&, bool, const Page&,
                                            int) {}
void ZendalListViewDrawing::printGraph(ZendalListView&, Printing&, ListPrintLayout&, bool, int) {}
int ZendalListViewDrawing::printHeaderHeight(ZendalListView&, Printing&, ListPrintLayout&) { return 0; }
int ZendalListViewDrawing::printFooterHeight(ZendalListView&, Printing&, ListPrintLayout&) { return 0; }
int ZendalListViewDrawing::printColumnHeaderHeight(ZendalListView&, Printing&, ListPrintLayout&) {
    return 0;
}
int ZendalListViewDrawing::printPageNumberHeight(ZendalListView&, Printing&, ListPrintLayout&) { return 0; }

// Looked up at each call, so views made before an install use the new layer from their next call
// on; a reference kept by a caller would not follow.
ZendalListViewDrawing& ZendalListViewDrawing::current() { return g_drawing ? *g_drawing : g_noDrawing; }

bool ZendalListViewDrawing::isInstalled() { return g_drawing != nullptr; }

namespace {

// The registry is handed a question, not an answer: the function reads g_drawing when called, so
// it also notices a layer taken away with null.
const ZendalSeamRegistry::Declaration kZendalListViewDrawingSeam("ZendalListViewDrawing",
                                                                 [] { return g_drawing != nullptr; });

} // namespace

// The pointer is set before the call is recorded, so the seam's check already answers for the new
// layer by then. Installing null is recorded as well.
void ZendalListViewDrawing::install(ZendalListViewDrawing* drawing, std::source_location where) {
    g_drawing = drawing;
    kZendalListViewDrawingSeam.recordInstall(where);
}

namespace {

const ZendalSeamRegistry::Declaration
    kInstallListViewRowHeightSourceSeam("InstallListViewRowHeightSource",
                                        [] { return g_rowHeightSource != nullptr; });

} // namespace

// Null brings back the height of 48. The base rowHeight keeps no copy, so its next call follows
// the new source.
void InstallListViewRowHeightSource(ListViewRowHeightSource source, std::source_location where) {
    g_rowHeightSource = source;
    kInstallListViewRowHeightSourceSeam.recordInstall(where);
}

ZendalListView::~ZendalListView() = default;
void ZendalListView::paintFinished() {}

// Builds whatever the flag says. The flag is dropped first and raised only after buildRows
// returns, so a build that throws leaves the view marked as not built and the next ensureRows
// tries again.
void ZendalListView::rebuildRows() {
    m_rowsBuilt = false;
    buildRows();
    m_rowsBuilt = true;
}

// One build serves until the flag is cleared. buildRows must not call this itself: the flag is
// still false while a first build runs, and the calls would recurse without end.
void ZendalListView::ensureRows() {
    if (m_rowsBuilt)
        return;
    buildRows();
    m_rowsBuilt = true;
}

int ZendalListView::rowRunIndex(int) { return -1; }
void ZendalListView::buildRows() {}
int ZendalListView::cellLineCount(int, int) { return 1; }
int ZendalListView::rowCount() { return 0; }
int ZendalListView::columnCount() { return 0; }
int ZendalListView::columnWidth(int) { return 0; }
bool ZendalListView::cellShrinksToFit(int) { return false; }
std::wstring ZendalListView::cellText(int, int, int) { return {}; }
ZendalDataGuid ZendalListView::keyOf(int) { return ZendalDataGuid(); }
SmartCountedPtr<ZendalEditing> ZendalListView::cellEditor(int, int) { return {}; }
// Leaves column and row as they came; the empty pointer alone says that no cell was found.
SmartCountedPtr<ZendalEditing> ZendalListView::nextEditableCell(int&, int&) { return {}; }
void ZendalListView::editBoxRemoved() {}
// The state of column 0 stands for the whole row, so a view that answers cellCheckState need not
// override this too. The number passes through as it is, not reduced to 0 or 1.
int ZendalListView::isRowSelected(int row) { return cellCheckState(0, row); }
int ZendalListView::cellCheckState(int, int) { return 0; }
void ZendalListView::cellClicked(int, int, int) {}
bool ZendalListView::postsScrollEvents() { return true; }
bool ZendalListView::rowQualifies(int, bool, bool) { return false; }

// Hands the click to cellClicked and returns the first row unchanged: 12 in, 12 out. The press
// position and the list height play no part here.
int ZendalListView::rowClicked(int column, int row, int newState, int, int, int firstRow) {
    cellClicked(column, row, newState);
    return firstRow;
}

int ZendalListView::rowItem(int row) { return row; }

// Works through cellClicked, so the view's own bookkeeping runs for each row visited. That
// override must accept column -1, which is no real column, with state 0.
void ZendalListView::clearChecks() {
    // The count is asked again after each call: clearing a check may remove rows.
    for (int row = 0; row < rowCount(); ++row)
        cellClicked(-1, row, 0);
}

// Not derived from isRowSelected: a view with a selection has to override this as well for the two
// to agree.
int ZendalListView::selectedRowCount() { return 0; }
int ZendalListView::rowHeight() { return g_rowHeightSource ? g_rowHeightSource() : kDefaultRowHeight; }
bool ZendalListView::columnHighlighting() { return false; }
bool ZendalListView::columnMovable(int) { return false; }
int ZendalListView::moveColumn(int, int) { return -1; }
void ZendalListView::endColumnMove() {}
bool ZendalListView::matchesDefinition(int) { return false; }
bool ZendalListView::columnResizable(int) { return false; }
bool ZendalListView::columnUnitsSwitchable(int) { return false; }
void ZendalListView::switchColumnUnits(int) {}
bool ZendalListView::trailingActionOffered() { return false; }
void ZendalListView::trailingActionRequested() {}
bool ZendalListView::headerDragEnabled() { return false; }
void ZendalListView::headerDragged(int) {}
bool ZendalListView::columnSelectable(int) { return false; }
void ZendalListView::selectColumn(int) {}
bool ZendalListView::hasSecondHeaderRow() { return false; }
void ZendalListView::drawSecondHeaderRow(DeviceContext, int, int, int, int, int, int, int, int, Style) {}
bool ZendalListView::columnQuery(int) { return false; }
void ZendalListView::columnNotice(int, int) {}
bool ZendalListView::hasHeaderButtonRow() { return false; }
void ZendalListView::headerButtonPressed(int, int) {}
void ZendalListView::resetSelection(const ZendalDataGuid&) {}
bool ZendalListView::hasHeaderExtra() { return false; }
// A constant here, and setHeaderExtraWidth drops its argument: after a call with 50 this still
// answers 32. A view with an adjustable width overrides both.
int ZendalListView::headerExtraWidth() { return 32; }
void ZendalListView::setHeaderExtraWidth(int) {}
void ZendalListView::drawHeaderExtra(DeviceContext, int, int, int, int, int, int, int, int, Style) {}
bool ZendalListView::wantsRowPressPoint() { return false; }
void ZendalListView::rowPressedAt(int, int, int) {}
void ZendalListView::rowNotice(int) {}
bool ZendalListView::blocksTab() { return false; }
bool ZendalListView::columnEnabled(int) { return true; }
bool ZendalListView::cellCentred(int) { return false; }
bool ZendalListView::cellRightAligned(int) { return false; }
bool ZendalListView::cellWrapped(int) { return false; }
bool ZendalListView::headerTwoStyles(int) { return false; }
std::wstring ZendalListView::headerCaption(int) { return {}; }
void ZendalListView::drawOverRows(DeviceContext, int, int, int, int, int) {}

// The layer must not call the view's drawCell from its own, or a view without an override would
// send the call straight back. Moving dc and style hands over the counted references instead of
// copying them.
int ZendalListView::drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left,
                             int top, int right, int bottom, Style style, double scale) {
    return ZendalListViewDrawing::current().drawCell(*this, std::move(dc), columnCount, column, pixelOffset, row,
                                                     left, top, right, bottom, std::move(style), scale);
}

bool ZendalListView::isHighlighted(int, int) { return false; }
bool ZendalListView::marksCheckedCells() { return false; }
bool ZendalListView::checkMarkIsCross() { return false; }
bool ZendalListView::hasHeaderRow() { return false; }
bool ZendalListView::plainBorder() { return false; }
std::wstring ZendalListView::columnHeader(int) { return {}; }
bool ZendalListView::headerLeftAligned(int) { return true; }
bool ZendalListView::dragsHorizontally() { return false; }
bool ZendalListView::dragsRows() { return false; }
void ZendalListView::rowSwipedLeft(int) {}
void ZendalListView::rowSwipedRight(int) {}
bool ZendalListView::takesEnter() { return false; }
int ZendalListView::extraWidth() { return 0; }
bool ZendalListView::columnOptionsOffered(int) { return false; }
int ZendalListView::columnSortDirection(int) { return 0; }
int ZendalListView::columnValue(int) { return 0; }
void ZendalListView::columnOptionsRequested(int) {}
bool ZendalListView::showsScrollIndicator() { return false; }
bool ZendalListView::shadesAlternateRows() { return true; }
bool ZendalListView::hasLineBelow(int) { return false; }
std::wstring ZendalListView::cellSecondText(int, int) { return {}; }
SmartCountedPtr<NimbralOSIcon> ZendalListView::cellIcon(int, int) { return {}; }
int ZendalListView::cellFieldKind(int, int) { return 20; }
ListViewColour ZendalListView::highlightColour(int, int) { return ListViewRgb(255, 255, 255); }
ListViewColour ZendalListView::headerColour(int) { return ListViewRgb(240, 240, 240); }
ListViewColour ZendalListView::scrollIndicatorColour() { return ListViewRgb(64, 64, 64); }
ListViewColour ZendalListView::cellTextColour(int, int) { return ListViewRgb(255, 255, 255); }
ListViewColour ZendalListView::checkMarkColour() { return ListViewRgb(0, 0, 192); }
ListViewColour ZendalListView::alternateRowColour() { return ListViewRgb(240, 240, 240); }
ListViewColour ZendalListView::gridColour() { return ListViewRgb(255, 255, 255); }
ListViewColour ZendalListView::extraColour() { return ListViewRgb(0, 0, 0); }
ListViewColour ZendalListView::headerTextColour() { return ListViewRgb(0, 0, 0); }
// Reading does not reset the column: it starts as -1 and stays until the next set. The setter does
// not compare it with columnCount.
int ZendalListView::columnToReveal() { return m_columnToReveal; }
void ZendalListView::setColumnToReveal(int column) { m_columnToReveal = column; }

// Rows are built first so that the layer divides a finished list into pages; rows already built
// are not built again.
std::vector<PrintPage> ZendalListView::paginate(Printing& job, ListPrintLayout& layout, bool selectedOnly,
                                                bool graphFirst, bool withStatistics,
                                                const std::wstring& batch) {
    ensureRows();
    return ZendalListViewDrawing::current().paginate(*this, job, layout, selectedOnly, graphFirst,
                                                     withStatistics, batch);
}
// Ensures the rows itself, so it does not depend on an earlier paginate; if the flag is still set
// from there, the same rows are printed.
void ZendalListView::printPages(Printing& job, bool selectedOnly, bool withGraph, bool withData,
                                bool withStatistics, const std::wstring& batch) {
    ensureRows();
    ZendalListViewDrawing::current().printPages(*this, job, selectedOnly, withGraph, withData, withStatistics,
                                                batch);
}
// The single print steps from here down do not build rows; they count on the caller having done
// so. Being virtual, each can be replaced alone by a view, provided the layer calls it through the
// view.
int ZendalListView::printHeader(Printing& job, ListPrintLayout& layout) {
    return ZendalListViewDrawing::current().printHeader(*this, job, layout);
}
void ZendalListView::printFooter(Printing& job, ListPrintLayout& layout, int base) {
    ZendalListViewDrawing::current().printFooter(*this, job, layout, base);
}
int ZendalListView::printColumnHeaders(Printing& job, ListPrintLayout& layout, bool selectedOnly,
                                       const Page& page, int cursor) {
    return ZendalListViewDrawing::current().printColumnHeaders(*this, job, layout, selectedOnly, page, cursor);
}
int ZendalListView::printRows(Printing& job, ListPrintLayout& layout, bool selectedOnly, const Page& page,
                              int cursor) {
    return ZendalListViewDrawing::current().printRows(*this, job, layout, selectedOnly, page, cursor);
}
void ZendalListView::printPageNumber(Printing& job, ListPrintLayout& layout, bool selectedOnly,
                                     const Page& page, int base) {
    ZendalListViewDrawing::current().printPageNumber(*this, job, layout, selectedOnly, page, base);
}
void ZendalListView::printGraph(Printing& job, ListPrintLayout& layout, bool selectedOnly, int cursor) {
    ZendalListViewDrawing::current().printGraph(*this, job, layout, selectedOnly, cursor);
}
// Measuring and printing are separate calls, so a view that prints a header of another height
// overrides this along with printHeader to keep them in step.
int ZendalListView::printHeaderHeight(Printing& job, ListPrintLayout& layout) {
    return ZendalListViewDrawing::current().printHeaderHeight(*this, job, layout);
}
int ZendalListView::printFooterHeight(Printing& job, ListPrintLayout& layout) {
    return ZendalListViewDrawing::current().printFooterHeight(*this, job, layout);
}
int ZendalListView::printColumnHeaderHeight(Printing& job, ListPrintLayout& layout) {
    return ZendalListViewDrawing::current().printColumnHeaderHeight(*this, job, layout);
}
int ZendalListView::printPageNumberHeight(Printing& job, ListPrintLayout& layout) {
    return ZendalListViewDrawing::current().printPageNumberHeight(*this, job, layout);
}

std::wstring ZendalListView::reportName() { return {}; }
bool ZendalListView::dropsEditBox() { return false; }
bool ZendalListView::columnsResizable() { return false; }
// Drops the width; a view with resizable columns has to keep it and return it from columnWidth.
void ZendalListView::setColumnWidth(int, int) {}
