#pragma once

#include "NimbralOSColor.h"
#include "ZendalListView.h"

// The drawing layer's answers for the list-view operations that draw: the cell texts and icon of
// drawCell. It prints nothing; the run views install their printing (a ListViewDrawing) at start-up.
class ListViewDrawing : public ZendalListViewDrawing {
public:
    int drawCell(ZendalListView& view, DeviceContext dc, int columnCount, int column, int pixelOffset, int row,
                 int left, int top, int right, int bottom, Style style, double scale) override;

    // The process-wide one, installed on first use when no other is.
    static ListViewDrawing& instance();
    static void installIfNone();
};

// A view's colour as the device context takes it.
inline NimbralOSColor ToOSColor(const ListViewColour& colour) {
    return NimbralOSColor{colour.m_red, colour.m_green, colour.m_blue, colour.m_transparency, colour.m_none};
}
