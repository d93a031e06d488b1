#pragma once

#include "NimbralOSColor.h"
#include "ZendalListView.h"

// The drawing layer's answers for the list-view operations that draw: the cell texts and icon of
// drawCell. Printing is not drawn yet: print answers no pages and the part heights are 0.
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
