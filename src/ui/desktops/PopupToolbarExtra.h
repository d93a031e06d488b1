#pragma once

#include "LayoutBreakoutWindow.h"

// The extra toolbar: the optional display buttons of the place "ExtraToolbar" in a column. Built by its
// constructor; slides in from below.
class PopupToolbarExtra : public LayoutBreakoutWindow {
public:
    PopupToolbarExtra(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~PopupToolbarExtra() override;
};
