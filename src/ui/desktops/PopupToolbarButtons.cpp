/*
 * Builds popup buttons from keys and icon numbers and stacks them in a popup. AddPopupColumn walks
 * the caller's table in order, skips the entries not marked as made and passes the others through
 * MakePopupButton.
 */
#include "PopupToolbarButtons.h"

#include "OSMainAccess.h"
#include "ToolbarRow.h"

SmartCountedPtr<LayoutButtonClosePopupWindow> MakePopupButton(const wchar_t* key, int icon, int width,
                                                              int height, bool whiteText) {
    SmartCountedPtr<LayoutButtonClosePopupWindow> button;
    // Icon 0 takes the constructor without an icon, so no icon is requested from OSMainAccess.
    if (icon == 0)
        button = SmartCountedPtr<LayoutButtonClosePopupWindow>(
            new LayoutButtonClosePopupWindow(ZendalDataGuid(key), 0, 0, width, height));
    else
        button = SmartCountedPtr<LayoutButtonClosePopupWindow>(new LayoutButtonClosePopupWindow(
            ZendalDataGuid(key), 0, 0, width, height, OSMainAccess::current()->newIcon(icon, 64, 64)));
    if (whiteText)
        button->setTextColour(kToolbarWhite);
    return button;
}

void AddPopupColumn(ZendalLayoutWindow& popup, std::span<const PopupButton> buttons, int width, int height,
                    bool whiteText) {
    // One ToolbarRow serves the whole loop; a skipped entry never reaches it, so the next button
    // made follows the last one added without a gap.
    ToolbarRow column(popup);
    for (const PopupButton& button : buttons)
        if (button.made)
            column.addInColumn(MakePopupButton(button.key, button.icon, width, height, whiteText),
                               ZendalLayoutWindow::kPlaceTopLeft, ZendalLayoutWindow::kPlaceBelow);
}
