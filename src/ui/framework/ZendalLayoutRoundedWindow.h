#pragma once

#include "ZendalLayoutWindow.h"

// A container with rounded corners: the base of popups, prompts and dialogs.
class ZendalLayoutRoundedWindow : public ZendalLayoutWindow {
public:
    ZendalLayoutRoundedWindow(int x, int y, int width, int height, int cornerDiameter);

    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext dc) override;

    int cornerDiameter() const { return m_cornerDiameter; }

private:
    int m_cornerDiameter = 0;
};
