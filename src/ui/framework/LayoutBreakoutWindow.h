/*
 * Keeps a popup's final rectangle apart from its current position, so that painting can be
 * confined to the one while the other moves. The constructor and fitToChildrenNear record it, and
 * build then starts the slide, so any fitting has to come before build.
 */
#pragma once

#include "ZendalDataGuid.h"
#include "ZendalLayoutWindow.h"

#include <string>

// A popup toolbar that slides out from behind an edge: while it moves it is visible only inside the band
// it ends in.
class LayoutBreakoutWindow : public ZendalLayoutWindow {
public:
    // build compares for equality with this value; any other direction starts the window below its
    // final place.
    static constexpr int kSlideFromAbove = -1;
    static constexpr int kSlideDuration = 150;

    LayoutBreakoutWindow(const ZendalDataGuid& id, int x, int y, int width, int height, int slideDirection);
    ~LayoutBreakoutWindow() override;

    void build() override;
    void cancelAnimations() override;
    void beginClip(DeviceContext dc) override;
    void endClip(DeviceContext dc) override;
    void paintBackground(DeviceContext dc) override;
    int handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    bool closesOnOutsidePress() const override { return true; }
    void fitToChildrenNear(double marginX, double marginY, int placement, double pointX,
                           double pointY) override;

    virtual void drawHorizontalShadow(DeviceContext dc, int x1, int y1, int x2, int y2);
    virtual void drawVerticalShadow(DeviceContext dc, int x1, int y1, int x2, int y2);
    // The window has arrived: clipping to the band stops.
    virtual void endBreakout();

    int bandLeft() const { return m_bandLeft; }
    int bandTop() const { return m_bandTop; }
    int bandRight() const { return m_bandRight; }
    int bandBottom() const { return m_bandBottom; }
    const ZendalDataGuid& popupId() const { return m_popupId; }

private:
    void setBandToRectangle();

    ZendalDataGuid m_popupId;
    // In screen coordinates, right and bottom being left plus width and top plus height; the slide
    // leaves them unchanged.
    int m_bandLeft = 0;
    int m_bandTop = 0;
    int m_bandRight = 0;
    int m_bandBottom = 0;
    int m_slideDirection;
    // Cleared by endBreakout and not set again, so a window object clips for one slide only.
    bool m_clips = true;
};
