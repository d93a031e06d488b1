/*
 * Turns a left press on a movable side into a ChangeDesktopLayoutStart message that carries the
 * side's key and the number 1 or 2. Presses are refused unless the session's window lock setting
 * reads exactly No.
 */
#include "LayoutMoveableSides.h"

#include "FrameworkLayoutSession.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "RequestRedraw.h"

LayoutMoveableSides::LayoutMoveableSides(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {}

LayoutMoveableSides::~LayoutMoveableSides() = default;

bool LayoutMoveableSides::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    if (event.kind() != ZendalLayoutEvent::kLeftDown || !isVisible())
        return false;
    if (event.x() < 0 || event.x() > width() || event.y() < 0 || event.y() > height())
        return false;
    return FrameworkLayoutSession::current().desktopLockWindows() == L"No";
}

bool LayoutMoveableSides::handleInput(ZendalLayoutEvent event, int*) {
    if (event.kind() != ZendalLayoutEvent::kLeftDown)
        return false;
    const ZendalDataGuid start = L"ChangeDesktopLayoutStart";
    // The first side is asked first and wins when both match. The base tests both return true, so
    // a subclass must narrow the first for the second to be reached.
    if (hitsFirstSide(event))
        LayoutHost::current().postMessage(start, LayoutCode::kEvent, m_firstSideKey.text(), L"1", {}, {}, {});
    else if (hitsSecondSide(event))
        LayoutHost::current().postMessage(start, LayoutCode::kEvent, m_secondSideKey.text(), L"2", {}, {},
                                          {});
    RequestRedraw();
    return true;
}
