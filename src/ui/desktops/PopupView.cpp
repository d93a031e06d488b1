/*
 * Builds three view buttons, each of which closes the popup and posts its key. The direction is an
 * argument of addInColumn, so kPlaceRight makes a row here in spite of the method's name.
 */
#include "PopupView.h"

#include "LayoutButtonClosePopupWindow.h"
#include "OSMainAccess.h"
#include "ToolbarRow.h"

#include <utility>

PopupView::PopupView(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutBreakoutWindow(id, x, y, width, height, kSlideFromAbove) {
    ToolbarRow row(*this);
    for (const auto& [key, icon] :
         {std::pair{L"DroView", 117}, std::pair{L"PartView", 115}, std::pair{L"DataView", 113}})
        row.addInColumn(
            Window(new LayoutButtonClosePopupWindow(ZendalDataGuid(key), 0, 0, 64, 50,
                                                    OSMainAccess::current()->newIcon(icon, 64, 64))),
            kPlaceTopLeft, kPlaceRight);
}

PopupView::~PopupView() = default;
