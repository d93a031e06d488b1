/*
 * Steps through the scope units like its base button, but passes over ScopeCycles when the current
 * test lacks cycles. The bracket painting is static and takes the button as an argument, because
 * LayoutSimpleComboBox draws the same border.
 */
#include "LayoutScopeUnitsDisplay.h"

#include "LayoutRunSelection.h"
#include "NimbralOSDeviceContext.h"

LayoutScopeUnitsDisplay::LayoutScopeUnitsDisplay(const ZendalDataGuid& id, int x, int y, int width,
                                                 int height, ZendalDataGuid* currentKey, std::wstring scope)
    : LayoutModeButtonRounded(id, x, y, width, height, currentKey, kStylePlain, false),
      m_scope(std::move(scope)) {}

LayoutScopeUnitsDisplay::~LayoutScopeUnitsDisplay() = default;

void LayoutScopeUnitsDisplay::activate(const ZendalLayoutEvent& event, int* closeFlag) {
    LayoutModeButtonRounded::activate(event, closeFlag);
    // The base call has already changed the mode, so the check sees the newly chosen unit and a
    // second call steps past it. Anything else the base does on activation then happens twice.
    if (currentMode().text() == kScopeCycles && LayoutRunSelection::current().currentTestLacksCycles())
        LayoutModeButtonRounded::activate(event, closeFlag);
}

void LayoutScopeUnitsDisplay::paintBorder(DeviceContext dc) {
    paintBrackets(*this, dc);
}

void LayoutScopeUnitsDisplay::paintBrackets(ZendalLayoutButton& button, DeviceContext dc) {
    if (!button.isVisible() || button.m_disabled)
        return;
    const int w = button.width();
    const int h = button.height();
    dc->drawRoundRectSmooth(0, 0, w, h, 7, {192, 192, 192, 0, false}, 1);
    const NimbralOSColor white{255, 255, 255, 0, false};
    // White lines cover the straight edges of the grey outline and leave only its corners: at
    // width 100 the top line runs from 7 to 93.
    dc->drawLine(7, 0, w - 7, 0, white);
    dc->drawLine(0, 7, 0, h - 7, white);
    dc->drawLine(7, h, w - 7, h, white);
    dc->drawLine(w, 7, w, h - 7, white);
}
