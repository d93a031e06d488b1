#pragma once

#include "SmartCountedPtr.h"
#include "Timer.h"
#include "ZendalDataGuid.h"
#include "ZendalLayoutEvent.h"
#include "ZendalLayoutWindow.h"

#include <string>

class NimbralOSIcon;

// A self-drawn button: a press and a release inside it post one application message with its event key,
// code 300 and its place on the drawing surface; a release outside posts nothing. With a long-press key,
// holding it for the long-press wait posts that key instead, once, and no click follows. The caption is
// the phrase of its key, drawn over a background chosen by the style (0 plain, 2 bar, 3 tile, any other
// shaded); it may show an icon, a corner text and a round status light. A disabled button takes no
// pointer input. GUI thread only.
class ZendalLayoutButton : public ZendalLayoutWindow {
public:
    using Icon = SmartCountedPtr<NimbralOSIcon>;

    static constexpr int kStylePlain = 0;
    static constexpr int kStyleShaded = 1;
    static constexpr int kStyleBar = 2;
    static constexpr int kStyleTile = 3;

    ZendalLayoutButton(const ZendalDataGuid& eventKey, int x, int y, int width, int height, int style);
    ZendalLayoutButton(const ZendalDataGuid& eventKey, int x, int y, int width, int height, Icon icon,
                       int style);

    // Of the window: the long-press check, which pointer events the button takes, its press states,
    // its background and caption, and a light-red border while disabled.
    void animate() override;
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintBackground(DeviceContext dc) override;
    void paintContent(DeviceContext dc) override;
    NimbralOSColor borderColour() const override;

    // The operations below are the button's own, in its slot order.
    virtual void press(const ZendalLayoutEvent& event);
    virtual ZendalDataGuid eventId() const;
    // Posts the click message; the event is not used.
    virtual void activate(const ZendalLayoutEvent& event, int* closeFlag);
    // Posts the long-press message; the event is not used.
    virtual void longPress(const ZendalLayoutEvent& event, int* closeFlag);
    virtual ZendalDataGuid captionId() const;
    // The phrase of captionId in the current language ("Text Not Found" when there is none).
    virtual std::wstring captionText() const;
    virtual Icon icon() const;
    virtual void setIcon(Icon icon);
    virtual bool showsPressedState() const;
    virtual void setShowsPressedState(bool shows);
    virtual std::wstring cornerText() const;
    virtual void setCornerText(const std::wstring& text);

    // Gives the button a long press: holding it for the seconds posts the key instead of the event key.
    void setLongPress(const ZendalDataGuid& key, double seconds);
    const ZendalDataGuid& longPressKey() const { return m_longPressKey; }
    double longPressWait() const { return m_longPressWait; }
    int style() const { return m_style; }

    // Set directly by the owning form.
    // A pointer moving over a button with an icon shows the caption as a tooltip.
    bool m_tooltipOnHover = true;
    // When set, a round status light shows the flag (owned elsewhere).
    bool* m_indicator = nullptr;
    // The caption is drawn over the icon too.
    bool m_captionOverIcon = false;
    // Takes no pointer input, draws no shaded background, a light-red border and a grey caption.
    bool m_disabled = false;

protected:
    // Whether the point lies within the hit bounds (inclusive), the bottom bound moved by the extra.
    bool isInside(const ZendalLayoutEvent& event, int extraBottom = 0) const;
    // The x and y of a posted message: the place on the drawing surface at the last paint, as texts.
    std::wstring absoluteXText() const;
    std::wstring absoluteYText() const;

private:
    void showTooltip();
    void endHoldWithLongPress();

    ZendalDataGuid m_eventKey;
    Icon m_icon;
    int m_style;
    bool m_showsPressedState = true;
    ZendalLayoutEvent m_pressEvent;
    ZendalDataGuid m_longPressKey;
    double m_longPressWait = 0.0;
    Vantrel::CommonData::Timer m_longPressTimer;
    std::wstring m_cornerText;
    bool m_pressedByTouch = false;
    bool m_ignoreNextLeftPress = false;
};

// The long-press wait that toolbars give their buttons: INI [Desktop] LongPressWaitSecs, default 1.0.
double LongPressWaitSecs();
