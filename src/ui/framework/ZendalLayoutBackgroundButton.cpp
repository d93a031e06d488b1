/*
 * Paints and clicks more plainly than its base: the background and content painters are empty, and
 * handleInput() replaces the base's press handling. The left press takes the mouse capture; the
 * release gives it back and goes on to activate() only when it lies inside the button. press() is
 * not called, so the pressed flag and the long-press timer are left alone.
 */
#include "ZendalLayoutBackgroundButton.h"

#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "RequestRedraw.h"

namespace {

constexpr NimbralOSColor kFrameGrey{192, 192, 192, 0, false};
using NimbralOSColors::kWhite;

} // namespace

ZendalLayoutBackgroundButton::ZendalLayoutBackgroundButton(const ZendalDataGuid& eventKey, int x, int y,
                                                           int width, int height, int style)
    : ZendalLayoutButton(eventKey, x, y, width, height, style) {}

void ZendalLayoutBackgroundButton::paintBackground(DeviceContext) {}

void ZendalLayoutBackgroundButton::paintContent(DeviceContext) {}

// The white lines wipe the straight top and bottom edges of the frame, so only its rounded ends show.
void ZendalLayoutBackgroundButton::paintBorder(DeviceContext dc) {
    if (!isVisible())
        return;
    const int w = width();
    const int h = height();
    dc->drawRoundRectSmooth(0, 0, w, h, 20, kFrameGrey, 1);
    // At a width of 100 the line runs from 10 to 90, leaving 10 pixels at each end.
    dc->drawLine(10, 0, w - 10, 0, kWhite);
    dc->drawLine(10, h, w - 10, h, kWhite);
}

bool ZendalLayoutBackgroundButton::handleInput(ZendalLayoutEvent event, int* closeFlag) {
    if (event.kind() == ZendalLayoutEvent::kLeftDown) {
        captureMouse();
    } else if (event.kind() == ZendalLayoutEvent::kLeftUp) {
        releaseMouse();
        if (isInside(event)) {
            PlayButtonPressSound();
            activate(event, closeFlag);
        }
    }
    RequestRedraw();
    return true;
}
