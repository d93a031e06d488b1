#pragma once

#include "LayoutBreakoutWindow.h"

// The view selector: readout, part and data views in a row. Built by its constructor; slides in from above.
class PopupView : public LayoutBreakoutWindow {
public:
    PopupView(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~PopupView() override;
};
