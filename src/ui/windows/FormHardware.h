#pragma once

#include "ZendalLayoutWindow.h"

// The hardware page of the settings: the lines the current hardware reports about itself, one label
// each, top-down from the page's corner. The lines are read when the page is built.
class FormHardware : public ZendalLayoutWindow {
public:
    static constexpr int kLineHeight = 20;

    FormHardware(int x = 0, int y = 0, int width = 0, int height = 0);
    ~FormHardware() override;

    void build() override;
    Window createInstance() override;
};
