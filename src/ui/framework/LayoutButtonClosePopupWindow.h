#pragma once

#include "ZendalLayoutButton.h"

#include <string>

// A button inside a popup that posts its event and then closes the newest popup.
class LayoutButtonClosePopupWindow : public ZendalLayoutButton {
public:
    LayoutButtonClosePopupWindow(const ZendalDataGuid& eventKey, int x, int y, int width, int height);
    LayoutButtonClosePopupWindow(const ZendalDataGuid& eventKey, int x, int y, int width, int height,
                                 Icon image);
    ~LayoutButtonClosePopupWindow() override;

    void activate(const ZendalLayoutEvent& event, int* closeFlag) override;
    std::wstring captionText() const override;

    // Set by the creator: with it the button posts this text as its first text and is captioned by it.
    std::wstring m_commandText;
};
