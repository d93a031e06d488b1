#pragma once

#include "ZendalLayoutWindow.h"

// A one-pixel engraved rule: a line in the border colour over a white one.
class ZendalLayoutSeparatorLine : public ZendalLayoutWindow {
public:
    ZendalLayoutSeparatorLine(int x, int y, int width);

    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext dc) override;
};
