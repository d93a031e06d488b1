#pragma once

#include "LayoutBreakoutWindow.h"

// The popup toolbar of the visual-coefficient tools; it slides in from below its place and has no
// behaviour of its own (the desktop places and fills it).
class PopupToolbarVisualCoefs : public LayoutBreakoutWindow {
public:
    PopupToolbarVisualCoefs(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~PopupToolbarVisualCoefs() override;
};
