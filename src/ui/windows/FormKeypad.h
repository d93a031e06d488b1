#pragma once

#include "ZendalLayoutRoundedWindow.h"

// The numeric keypad under the fields of the login and password pages: fourteen keys whose presses post
// their ids, which the focused edit box turns into characters.
class FormKeypad : public ZendalLayoutRoundedWindow {
public:
    FormKeypad(int x, int y, int width, int height);
    ~FormKeypad() override;

    void build() override;
    // 6202 when the base (a key) answered 6202, else 6200.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
};
