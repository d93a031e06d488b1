#pragma once

#include "ZendalLayoutRoundedWindow.h"

// The information popup of a graph: the number of its points when the graph window asked for the
// popup, shown only while a load cell with its identification chip is attached. GUI thread only.
class FormGraphInfo : public ZendalLayoutRoundedWindow {
public:
    FormGraphInfo(int x, int y, int width, int height, int corner);
    ~FormGraphInfo() override;

    void paintContent(DeviceContext dc) override;
};
