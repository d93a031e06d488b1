#pragma once

#include "ZendalLayoutRoundedWindow.h"

#include <string>

// The height-mode popup of the datum teach: the operator types the fixture length, then moves the
// crosshead towards the fixture with one of two buttons; the band at the bottom stops the move, and the
// popups close a delay later. While a stop or return is under way the two buttons are neither drawn
// nor active. The commands and the state shared between popups are HeightModeRetract's.
class FormHeightMode : public ZendalLayoutRoundedWindow {
public:
    static constexpr int kBand = 48;
    static constexpr int kCorner = 20;

    // The prompt, the left and the right button's phrase keys, and a text the popup keeps unused.
    FormHeightMode(int x, int y, int width, int height, int cornerDiameter, std::wstring promptKey,
                   std::wstring leftKey, std::wstring rightKey, std::wstring unused);
    ~FormHeightMode() override;

    // Without a distance editor, or with a current test that has no steps, throws BaseException
    // "operator->() NULL PTR".
    void build() override;
    // A left press inside the popup while it is shown; a move or a release while it holds the mouse.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    // Only a left press acts; every answer but the cancel band's is: taken.
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintContent(DeviceContext dc) override;

    const std::wstring& promptKey() const { return m_promptKey; }

private:
    bool idle() const;

    std::wstring m_promptKey;
    std::wstring m_leftKey;
    std::wstring m_rightKey;
    std::wstring m_unused;
};
