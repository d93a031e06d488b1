#pragma once

#include "ZendalLayoutRoundedWindow.h"

// The information popup of the attached extensometer: its model, its gauge length and, unless the TTL
// extensometer is on, the nominal gauge length of the current test's sample step. It reads the hardware
// and the test at every paint. GUI thread only.
class FormExtensometerInfo : public ZendalLayoutRoundedWindow {
public:
    FormExtensometerInfo(int x, int y, int width, int height, int corner);
    ~FormExtensometerInfo() override;

    void paintContent(DeviceContext dc) override;

    // The nominal gauge length shown: empty unless the current test's sample step names an extensometer
    // ("CoefExtensometer" other than "ExtensometerNo") and has "CoefShapeGaugeLength".
    static std::wstring nominalGaugeLengthText();
};
