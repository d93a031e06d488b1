/*
 * Turns the right edge of a panel into a shaded drag strip. Hit testing, shading and child
 * clipping all measure the strip from width() - kStripWidth, so they move together when the panel
 * is resized. Only the first side can be hit; the second is switched off.
 */
#include "QuorbitFormPanelBorder.h"

#include "Coordinator.h"
#include "NimbralOSDeviceContext.h"

QuorbitFormPanelBorder::QuorbitFormPanelBorder(int x, int y, int width, int height)
    : LayoutMoveableSides(x, y, width, height) {}

QuorbitFormPanelBorder::~QuorbitFormPanelBorder() = default;

bool QuorbitFormPanelBorder::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    const bool inside = event.x() >= 0 && event.x() <= width() && event.y() >= 0 && event.y() <= height();
    // Only a left press within the bounds is refused in this mode; other events still reach the
    // base's decision.
    if (event.kind() == ZendalLayoutEvent::kLeftDown && inside && Coordinator::instance().inTestsStepsMode())
        return false;
    return LayoutMoveableSides::acceptsPointerEvent(event);
}

void QuorbitFormPanelBorder::paintBackground(DeviceContext dc) {
    LayoutMoveableSides::paintBackground(dc);
    constexpr int kFirstGrey = 153;
    // Integer division gives 119 / 12 = 9, so the greys run from 153 down to 153 - 11 * 9 = 54.
    constexpr int kGreyStep = 119 / kStripWidth;
    for (int line = 0; line < kStripWidth; ++line) {
        const int grey = kFirstGrey - line * kGreyStep;
        // For a panel 200 wide the lines stand at x 188 to 199.
        const int x = width() - kStripWidth + line;
        dc->drawLine(x, 0, x, height(), NimbralOSColor{grey, grey, grey});
    }
}

void QuorbitFormPanelBorder::paintChildren(DeviceContext dc) {
    dc->saveClip();
    // Keeps children that reach into the strip from covering the shading drawn by
    // paintBackground().
    dc->clipToRect(0, 0, width() - kStripWidth, height());
    LayoutMoveableSides::paintChildren(dc);
    dc->clearClip();
    dc->restoreClip();
}

bool QuorbitFormPanelBorder::hitsFirstSide(const ZendalLayoutEvent& event) const {
    return event.x() >= width() - kStripWidth && event.x() <= width();
}

bool QuorbitFormPanelBorder::hitsSecondSide(const ZendalLayoutEvent&) const {
    return false;
}
