#pragma once

#include "LayoutButtonClosePopupWindow.h"
#include "SmartCountedPtr.h"

#include <span>

class ZendalLayoutWindow;

// One button of a popup toolbar: its key (id, caption phrase and posted event), its icon resource (0 for
// none) and whether it is made.
struct PopupButton {
    const wchar_t* key;
    int icon;
    bool made;
};

// A button that closes its popup and posts its key, with the icon at 64 x 64, white text when asked.
SmartCountedPtr<LayoutButtonClosePopupWindow> MakePopupButton(const wchar_t* key, int icon, int width,
                                                              int height, bool whiteText);
// The buttons that are made, in one column: the first at the popup's gap offsets, each later one below
// the one before.
void AddPopupColumn(ZendalLayoutWindow& popup, std::span<const PopupButton> buttons, int width, int height,
                    bool whiteText);
