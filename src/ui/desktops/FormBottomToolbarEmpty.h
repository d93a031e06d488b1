#pragma once

#include "ZendalLayoutWindow.h"

#include <string>

// The bottom toolbar of a blank page: nothing is built into it.
class FormBottomToolbarEmpty : public ZendalLayoutWindow {
public:
    FormBottomToolbarEmpty() = default;
    FormBottomToolbarEmpty(int x, int y, int width, int height, std::wstring name);
    ~FormBottomToolbarEmpty() override;

    Window createInstance() override;
};
