/*
 * Chooses by event kind between a bounds test and a question about the mouse capture, keeping no
 * state of its own.
 */
#include "PressCapturePointer.h"

#include "ZendalLayoutWindow.h"

bool AcceptsPressInsideOrCapturedPointer(const ZendalLayoutWindow& window, const ZendalLayoutEvent& event) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        return event.x() >= 0 && event.x() <= window.width() && event.y() >= 0 &&
               event.y() <= window.height();
    case ZendalLayoutEvent::kPointerMove:
    // The position is not tested, so a drag that leaves the window is still followed.
    case ZendalLayoutEvent::kLeftUp:
        return window.hasMouseCapture();
    default:
        return false;
    }
}
