/*
 * Covers its rectangle with a single flat grey fill in the background pass and leaves everything
 * else to the base window.
 */
#include "LayoutObscurringWindow.h"

#include "NimbralOSDeviceContext.h"

LayoutObscurringWindow::LayoutObscurringWindow(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {}

LayoutObscurringWindow::~LayoutObscurringWindow() = default;

void LayoutObscurringWindow::paintBackground(DeviceContext dc) {
    dc->fillRect(0, 0, width() - 1, height() - 1, {128, 128, 128, 128, false});
}
