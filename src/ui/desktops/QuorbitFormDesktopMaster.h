#pragma once

#include "ZendalLayoutWindow.h"

// The window of the application's master desktop state: an empty page. GUI thread only.
class QuorbitFormDesktopMaster : public ZendalLayoutWindow {
public:
    QuorbitFormDesktopMaster() = default;
    QuorbitFormDesktopMaster(int x, int y, int width, int height, std::wstring name);
    ~QuorbitFormDesktopMaster() override;

    // Only asks for a repaint.
    void build() override;
    Window createInstance() override;
};
