#pragma once

#include "ZendalLayoutRoundedWindow.h"

#include <string>

// The popup that names the measuring channels reporting a scale error and offers two answers: "SEOk"
// (report it again while it lasts) and "SEDisable" (ignore that channel from now on). The reported
// channels are the frame poll's.
class FormScaleError : public ZendalLayoutRoundedWindow {
public:
    static constexpr int kButtonWidth = 128;
    static constexpr int kButtonHeight = 64;

    FormScaleError(int x, int y, int width, int height, int cornerDiameter);
    ~FormScaleError() override;

    void paintContent(DeviceContext dc) override;

    // The phrase "ScaleError" directly followed by the reported channels' names, ", " between two. A
    // reported channel without its record or name throws BaseException "operator->() NULL PTR".
    static std::wstring messageText();
};
