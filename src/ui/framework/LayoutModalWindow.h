#pragma once

#include "ZendalLayoutRoundedWindow.h"

// The frame of a modal dialog: a white panel holding the content over a soft drop shadow. A modal frame
// keeps presses away from every window outside it while it is the oldest popup.
class LayoutModalWindow : public ZendalLayoutRoundedWindow {
public:
    static constexpr int kShadowSize = 5;

    LayoutModalWindow(int x, int y, int width, int height, int cornerDiameter, Window content, bool modal,
                      bool closesOnOutsideInput);
    ~LayoutModalWindow() override;

    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext) override {}
    // True when it closes on outside input; then it also records that the operator dismissed it.
    bool closesOnOutsidePress() const override;
    bool isModal() const override { return m_modal; }

    const Window& panel() const { return m_panel; }

private:
    bool m_modal;
    bool m_closesOnOutsideInput;
    Window m_panel;
};
