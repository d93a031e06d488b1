#pragma once

#include "ZendalLayoutListWindow.h"

// A list window that shows its rows as stacked paragraphs of varying height instead of a grid.
class LayoutPageWindow : public ZendalLayoutListWindow {
public:
    LayoutPageWindow(int x, int y, int width, int height, ZendalListView* view);
    ~LayoutPageWindow() override;

    void drawRows(DeviceContext dc, int columnsEnd, int rowsPerPage, int firstRow, int width) override;
};
