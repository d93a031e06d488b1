/*
 * Builds a dialog frame from a rounded window whose child panel is slightly smaller, leaving a
 * strip at the right and bottom for the shadow.
 */
#include "LayoutModalWindow.h"

#include "NimbralOSDeviceContext.h"
#include "PopupDismissedFlag.h"

namespace {

ZendalLayoutWindow::Window MakePanel(int width, int height, int diameter) {
    ZendalLayoutWindow::Window panel(new ZendalLayoutRoundedWindow(0, 0, width, height, diameter));
    panel->setBackgroundColour({255, 255, 255, 0, false});
    return panel;
}

} // namespace

// A 400 by 300 frame gets a 395 by 295 panel at its origin, while the shadow starts at 5, 5 and
// shows past the panel's far edges.
LayoutModalWindow::LayoutModalWindow(int x, int y, int width, int height, int cornerDiameter, Window content,
                                     bool modal, bool closesOnOutsideInput)
    : ZendalLayoutRoundedWindow(x, y, width, height, cornerDiameter), m_modal(modal),
      m_closesOnOutsideInput(closesOnOutsideInput),
      m_panel(MakePanel(width - kShadowSize, height - kShadowSize, cornerDiameter)) {
    addChild(m_panel);
    if (content)
        m_panel->addChild(content);
    // Reset for each new dialog, so that an earlier dismissal is not taken for this one's.
    SetPopupDismissedFlag(false);
}

LayoutModalWindow::~LayoutModalWindow() = default;

void LayoutModalWindow::paintBackground(DeviceContext dc) {
    dc->fillRoundRectGradient(kShadowSize, kShadowSize, width() - 1, height() - 1, cornerDiameter(),
                              {255, 255, 255, 255, false}, {0, 0, 0, 0, false}, 0.97);
}

// Asking has a side effect despite the const, so call it only when handling a real outside press.
bool LayoutModalWindow::closesOnOutsidePress() const {
    if (m_closesOnOutsideInput)
        SetPopupDismissedFlag(true);
    return m_closesOnOutsideInput;
}
