#pragma once

#include "ZendalLayoutWindow.h"

#include <string>

// The bottom toolbar of the output-data pages: "Done" at the right, "Quit" left of it.
class FormBottomToolbarDoneQuit : public ZendalLayoutWindow {
public:
    FormBottomToolbarDoneQuit() = default;
    FormBottomToolbarDoneQuit(int x, int y, int width, int height, std::wstring name);
    ~FormBottomToolbarDoneQuit() override;

    void build() override;
    Window createInstance() override;
};
