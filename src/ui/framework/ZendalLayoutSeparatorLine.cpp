/*
 * Draws a horizontal rule as two lines in the border pass, and leaves the background unpainted so
 * that what lies beneath stays visible.
 */
#include "ZendalLayoutSeparatorLine.h"

#include "NimbralOSDeviceContext.h"

ZendalLayoutSeparatorLine::ZendalLayoutSeparatorLine(int x, int y, int width)
    : ZendalLayoutWindow(x, y, width, 1, L"Unknown") {}

void ZendalLayoutSeparatorLine::paintBackground(DeviceContext) {}

void ZendalLayoutSeparatorLine::paintBorder(DeviceContext dc) {
    dc->drawLine(0, 1, width() - 1, 1, NimbralOSColor{255, 255, 255, 0, false});
    dc->drawLine(0, 0, width() - 1, 0, borderColour());
}
