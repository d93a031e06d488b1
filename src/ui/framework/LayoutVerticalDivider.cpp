/*
 * Draws its line at x 0 only; the second pixel of the fixed width of 2 is left unpainted here.
 */
#include "LayoutVerticalDivider.h"

#include "NimbralOSDeviceContext.h"

LayoutVerticalDivider::LayoutVerticalDivider(int x, int y, int height)
    : ZendalLayoutWindow(x, y, 2, height, L"Unknown") {}

LayoutVerticalDivider::~LayoutVerticalDivider() = default;

void LayoutVerticalDivider::paintContent(DeviceContext dc) {
    dc->drawLine(0, 0, 0, height(), {0, 0, 0, 0, false});
}
