#pragma once

#include "ZendalLayoutButton.h"

// A button with a flat light-grey face on a soft shadow; the face stays the same while pressed (only the
// caption turns white) and shows no status light.
class ZendalLayoutFlatButton : public ZendalLayoutButton {
public:
    ZendalLayoutFlatButton(const ZendalDataGuid& eventKey, int x, int y, int width, int height);

    void paintBackground(DeviceContext dc) override;
};
