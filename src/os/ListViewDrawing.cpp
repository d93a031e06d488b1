/*
 * Draws one list view cell from what the view reports about it: main text first, then any second
 * text, then any icon, so later parts land over earlier ones. One shared instance is what gets
 * installed.
 */
#include "ListViewDrawing.h"

#include "NimbralOSDeviceContext.h"
#include "NimbralOSIcon.h"
#include "NimbralOSTextStyle.h"

namespace {

bool IsLoadKind(int kind) { return kind == 1 || kind == 21 || kind == 22 || kind == 23; }

} // namespace

int ListViewDrawing::drawCell(ZendalListView& view, DeviceContext dc, int, int column, int pixelOffset, int row,
                              int left, int top, int right, int bottom, Style style, double scale) {
    // Moving both edges keeps the cell's width: 10 to 60 with an offset of -15 becomes -5 to 45.
    left += pixelOffset;
    right += pixelOffset;
    const NimbralOSColor colour = ToOSColor(view.cellTextColour(column, row));
    const std::wstring text = view.cellText(column, row, 0);
    const int kind = view.cellFieldKind(column, row);
    // The first match decides: a load kind goes before every alignment, and a cell both
    // right-aligned and centred is drawn right-aligned.
    if (IsLoadKind(kind)) {
        const bool iconAtLeft = !view.cellRightAligned(column);
        if (scale == 1.0)
            dc->drawSignedText(left, top, right, bottom, colour, text, style, kind, iconAtLeft);
        else
            dc->drawSignedTextImage(left, top, right, bottom, colour, text, style, kind, iconAtLeft);
    } else if (view.cellRightAligned(column)) {
        dc->drawTextRight(left, top, right, bottom, colour, text, style);
    } else if (view.cellCentred(column)) {
        dc->drawTextCentred(left, top, right, bottom, colour, text, style);
    } else if (view.cellShrinksToFit(column)) {
        dc->drawTextShrunk(left, top, right, bottom, colour, text, style);
    } else if (view.cellWrapped(column)) {
        dc->drawTextWrapped(left, top, right, bottom, colour, text, style, false);
    } else {
        dc->drawText(left, top, right, bottom, colour, text, style);
    }
    const std::wstring second = view.cellSecondText(column, row);
    if (!second.empty())
        dc->drawText(left, top, right, bottom, colour, second, style);
    // The icon is drawn with its own width and height from the shifted left edge, whatever the
    // alignment or scale.
    const SmartCountedPtr<NimbralOSIcon> icon = view.cellIcon(column, row);
    if (icon)
        dc->drawIcon(icon, left, top, icon->width(), icon->height());
    return 0;
}

ListViewDrawing& ListViewDrawing::instance() {
    static ListViewDrawing drawing;
    return drawing;
}

// A drawing installed earlier is kept. The instance is static, so the pointer handed over outlives
// this call.
void ListViewDrawing::installIfNone() {
    if (!ZendalListViewDrawing::isInstalled())
        ZendalListViewDrawing::install(&instance());
}
