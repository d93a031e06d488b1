#pragma once

#include "ZendalLayoutButton.h"

// A framed clickable area: only the rounded ends of a grey frame show, nothing is drawn inside, and a
// press and release inside it post the click; it shows no pressed state and has no long press.
class ZendalLayoutBackgroundButton : public ZendalLayoutButton {
public:
    ZendalLayoutBackgroundButton(const ZendalDataGuid& eventKey, int x, int y, int width, int height,
                                 int style);

    void paintBackground(DeviceContext dc) override;
    void paintContent(DeviceContext dc) override;
    void paintBorder(DeviceContext dc) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
};
