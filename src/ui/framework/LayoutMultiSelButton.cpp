/*
 * Follows one press from capture to release, then changes the multi-selection according to where
 * the pointer is let go. The runs and the mode flag live in the current LayoutRunSelection, so the
 * button stores no selection itself and its painting reads the mode afresh.
 */
#include "LayoutMultiSelButton.h"

#include "LayoutHost.h"
#include "LayoutRunSelection.h"
#include "NimbralOSDeviceContext.h"
#include "RequestRedraw.h"

namespace {

constexpr NimbralOSColor kBarGreen{0, 128, 0, 0, false};
using NimbralOSColors::kWhite;

} // namespace

LayoutMultiSelButton::LayoutMultiSelButton(const ZendalDataGuid& id, int x, int y, int width, int height)
    : ZendalLayoutButton(id, x, y, width, height, kStyleShaded) {}

LayoutMultiSelButton::~LayoutMultiSelButton() = default;

bool LayoutMultiSelButton::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    if (event.kind() == ZendalLayoutEvent::kLeftDown)
        return isVisible() && isInside(event) && LayoutRunSelection::current().acceptsMultiSelectPress();
    // Moves and the release matter only while a press that began on this button holds the mouse.
    if (event.kind() == ZendalLayoutEvent::kPointerMove || event.kind() == ZendalLayoutEvent::kLeftUp)
        return hasMouseCapture();
    return false;
}

bool LayoutMultiSelButton::handleInput(ZendalLayoutEvent event, int*) {
    RequestRedraw();
    if (event.kind() == ZendalLayoutEvent::kLeftDown && isInside(event)) {
        captureMouse();
        setPressed(true);
        return true;
    }
    if (event.kind() == ZendalLayoutEvent::kPointerMove && event.y() >= 0 && event.y() <= height())
        return true;
    if (event.kind() != ZendalLayoutEvent::kLeftUp)
        return false;
    releaseMouse();
    setPressed(false);
    PlayButtonPressSound();
    LayoutRunSelection& runs = LayoutRunSelection::current();
    // The release point picks the half, not the press point: at width 90, x 45 still toggles and x
    // 46 extends.
    if (event.x() > width() / 2) {
        runs.storeMultiSelectMode(true);
        runs.refreshDesktopParts(false);
        const int selected = runs.countFirstSelectedRuns();
        // One selected run extends to the last row, two fill the gap between them, and any other
        // count takes in all rows.
        if (selected == 1)
            runs.multiSelectRuns(true, false);
        else if (selected == 2)
            runs.multiSelectRuns(true, true);
        else
            runs.multiSelectRuns(false, false);
    } else {
        runs.setMultiSelectMode(!runs.multiSelectMode());
    }
    runs.rebuildSelectionLists();
    RequestRedraw();
    return true;
}

void LayoutMultiSelButton::paintContent(DeviceContext dc) {
    dc->fillShadedBand(0, 0, width() - 1, height() - 1, backgroundColour(), 1, 1, 1);
    int bar = 30;
    int left = (width() - 90) / 2;
    // Too narrow for three 30-pixel columns plus edges, so the columns shrink: width 90 gives left
    // 6 and bar 27, while width 200 keeps left 55 and bar 30.
    if (width() - 90 <= 6) {
        left = 6;
        bar = (width() - 8) / 3;
    }
    const int middle = height() / 2;
    if (LayoutRunSelection::current().multiSelectMode()) {
        dc->fillRect(left + 7, middle - 7, left + 7 + bar, middle - 3, kBarGreen);
        dc->fillRect(left + 7, middle + 3, left + 7 + bar, middle + 7, kBarGreen);
    } else {
        dc->fillRect(left + 7, middle - 2, left + 7 + bar, middle + 2, kBarGreen);
    }
    dc->fillRect(left + 2 * bar - 7, middle - 7, left + 3 * bar - 7, middle + 7, kWhite);
}
