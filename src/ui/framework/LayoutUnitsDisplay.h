#pragma once

#include "ZendalLayoutButton.h"

#include <string>

// The unit caption beside a field; its id names the kind of quantity.
class LayoutUnitsDisplay : public ZendalLayoutButton {
public:
    LayoutUnitsDisplay(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~LayoutUnitsDisplay() override;

    void paintBackground(DeviceContext) override {}
    void paintContent(DeviceContext dc) override;

    // The unit text for the button's id under the current display settings.
    std::wstring unitText() const;
};
