/*
 * Draws a container's fill and outline as rounded rectangles sharing one corner diameter, and adds
 * a second outline when the window shows focus.
 */
#include "ZendalLayoutRoundedWindow.h"

#include "ColorCatalogSource.h"
#include "NimbralOSDeviceContext.h"

ZendalLayoutRoundedWindow::ZendalLayoutRoundedWindow(int x, int y, int width, int height, int cornerDiameter)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_cornerDiameter(cornerDiameter) {}

void ZendalLayoutRoundedWindow::paintBackground(DeviceContext dc) {
    dc->fillRoundRectSmooth(0, 0, width() - 1, height() - 1, m_cornerDiameter, backgroundColour());
}

void ZendalLayoutRoundedWindow::paintBorder(DeviceContext dc) {
    dc->drawRoundRectSmooth(0, 0, width(), height(), m_cornerDiameter, borderColour(), 1);
    // The focus outline starts 3 pixels outside the left and top edges, so it surrounds the normal
    // border instead of covering it.
    if (isFocused() && drawsFocusFrame())
        dc->drawRoundRectSmooth(-3, -3, width() + 2, height() + 2, m_cornerDiameter,
                                ColorCatalogSource::current().colourOf(L"AppColorFocus"), 1);
}
