#pragma once

#include "ZendalLayoutButton.h"

// The top toolbar's load-level button: one of three icons by how much of the load cell's range is in
// use, with the cell's capacity below it once the controller has identified it.
class LayoutLoadCellButton : public ZendalLayoutButton {
public:
    static constexpr int kIconHigh = 532;
    static constexpr int kIconMiddle = 533;
    static constexpr int kIconLow = 534;

    LayoutLoadCellButton(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~LayoutLoadCellButton() override;

    void paintContent(DeviceContext dc) override;

    // The icon for a load in newtons.
    static int iconForLoad(double load);
};
