#pragma once

#include "LayoutBreakoutWindow.h"

// The popup of the data view's template list; it has no buttons of its own (the desktop gives it its colour
// and place). Slides in from above.
class PopupToolbarTemplateList : public LayoutBreakoutWindow {
public:
    PopupToolbarTemplateList(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~PopupToolbarTemplateList() override;
};
