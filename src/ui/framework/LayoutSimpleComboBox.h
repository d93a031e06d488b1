#pragma once

#include "LayoutModeButtonRounded.h"

// A simple choice button with the corner-bracket border of the scope units.
class LayoutSimpleComboBox : public LayoutModeButtonRounded {
public:
    LayoutSimpleComboBox(const ZendalDataGuid& id, int x, int y, int width, int height,
                         ZendalDataGuid* currentKey);
    ~LayoutSimpleComboBox() override;

    void paintBackground(DeviceContext) override {}
    void paintBorder(DeviceContext dc) override;
};
