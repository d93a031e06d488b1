#pragma once

#include "ZendalLayoutWindow.h"

// A one-pixel black vertical line, two pixels wide in the layout.
class LayoutVerticalDivider : public ZendalLayoutWindow {
public:
    LayoutVerticalDivider(int x, int y, int height);
    ~LayoutVerticalDivider() override;

    void paintContent(DeviceContext dc) override;
};
