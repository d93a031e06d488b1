#pragma once

#include "LayoutColorButton.h"
#include "ZendalLayoutWindow.h"

#include <array>

// The palette: 27 swatches in 9 columns of 3, each bound to the colour setting being edited.
class LayoutColorPickerWindow : public ZendalLayoutWindow {
public:
    static constexpr int kSwatchSize = 48;
    static constexpr const wchar_t* kSwatchId = L"ColorPickerButton";

    LayoutColorPickerWindow(int x, int y, int width, int height, LayoutColorButton::Record record);
    ~LayoutColorPickerWindow() override;

    static const std::array<LayoutColorButton::Colour, 27>& palette();

private:
    LayoutColorButton::Record m_record;
};
