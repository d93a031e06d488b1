/*
 * Fills the popup through AddOptionalToolbarButtons, which gets a null anchor because no button
 * stands in the popup yet.
 */
#include "PopupToolbarExtra.h"

#include "FormTestView.h"

PopupToolbarExtra::PopupToolbarExtra(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutBreakoutWindow(id, x, y, width, height, 1) {
    ZendalLayoutWindow* anchor = nullptr;
    AddOptionalToolbarButtons(L"ExtraToolbar", *this, anchor, kPlaceTopLeft, kPlaceBelow, 10);
}

PopupToolbarExtra::~PopupToolbarExtra() = default;
