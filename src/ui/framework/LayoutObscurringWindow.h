#pragma once

#include "ZendalLayoutWindow.h"

// A grey veil that dims whatever lies behind it.
class LayoutObscurringWindow : public ZendalLayoutWindow {
public:
    LayoutObscurringWindow(int x, int y, int width, int height);
    ~LayoutObscurringWindow() override;

    void paintBackground(DeviceContext dc) override;
};
