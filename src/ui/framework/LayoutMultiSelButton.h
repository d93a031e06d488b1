#pragma once

#include "ZendalLayoutButton.h"

// The run table's multi-selection switch: its left half toggles the mode, its right half turns it on and
// extends the selection.
class LayoutMultiSelButton : public ZendalLayoutButton {
public:
    LayoutMultiSelButton(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~LayoutMultiSelButton() override;

    void animate() override {}
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintContent(DeviceContext dc) override;
};
