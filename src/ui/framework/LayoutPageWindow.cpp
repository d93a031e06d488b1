/*
 * Stacks the rows downwards from row 0, giving each the height its drawing reports, and stops once
 * the next would start at or below the window's bottom. The paging arguments of drawRows are
 * ignored.
 */
#include "LayoutPageWindow.h"

#include "ZendalListView.h"

namespace {

constexpr int kMargin = 3;
constexpr int kParagraphGap = 10;

} // namespace

LayoutPageWindow::LayoutPageWindow(int x, int y, int width, int height, ZendalListView* view)
    : ZendalLayoutListWindow(x, y, width, height, view) {}

LayoutPageWindow::~LayoutPageWindow() = default;

void LayoutPageWindow::drawRows(DeviceContext dc, int, int, int, int) {
    ZendalListView* const listView = view();
    if (!listView)
        return;
    int y = headerRows() * rowHeight() + kMargin;
    const int rows = listView->rowCount();
    const int column = listView->columnCount();
    for (int row = 0; row < rows && y < height(); ++row) {
        const int used = listView->drawCell(dc, column, column, 0, row, kMargin, y, width() - 6, height(),
                                            textStyle(), 1.0);
        // A row that reports no height adds no gap either; one of 40 moves the next down by 50.
        if (used > 0)
            y += used + kParagraphGap;
    }
}
