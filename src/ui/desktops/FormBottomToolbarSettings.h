#pragma once

#include "ZendalLayoutWindow.h"

#include <string>

// The bottom toolbar of the settings pages: a wide "Done", or while an on-screen keypad is open the
// blue Quit/Done group with a narrow icon "Done".
class FormBottomToolbarSettings : public ZendalLayoutWindow {
public:
    FormBottomToolbarSettings() = default;
    FormBottomToolbarSettings(int x, int y, int width, int height, std::wstring name);
    ~FormBottomToolbarSettings() override;

    void build() override;
    Window createInstance() override;
};
