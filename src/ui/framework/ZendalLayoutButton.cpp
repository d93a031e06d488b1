/*
 * Turns pointer events into posted messages and paints the button in its styles.
 * acceptsPointerEvent() decides whether an event is the button's, and handleInput() acts on it:
 * press() takes the mouse capture and starts the long-press timer, and the release leads to
 * activate() or longPress(). animate() ends a hold whose timer has run out without waiting for the
 * release. The capture marks a stroke under way, while the pressed flag only says how to draw it;
 * m_pressedByTouch and m_ignoreNextLeftPress keep a long touch from also counting as a left press.
 */
#include "ZendalLayoutButton.h"

#include "FrameworkDesktopSettings.h"
#include "IniSettings.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSIcon.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "WindowProcedureAccess.h"
#include "ZendalDataDecimal8.h"
#include "ZendiTextManager.h"

#include <utility>

namespace {

constexpr NimbralOSColor kOpaqueBlack{0, 0, 0, 0, false};
using NimbralOSColors::kWhite;
constexpr NimbralOSColor kLightRed{255, 192, 192, 0, false};
constexpr NimbralOSColor kSteelBlue{70, 130, 180, 0, false};
constexpr NimbralOSColor kCaptionGrey{128, 128, 128, 0, false};
constexpr NimbralOSColor kHiddenGrey{64, 64, 64, 0, false};
constexpr NimbralOSColor kLightGreen{0, 255, 0, 0, false};
constexpr NimbralOSColor kLightOff{196, 196, 196, 0, false};

constexpr int kTileIcon = 596;
constexpr int kBarIcon = 317;
// Applies to the finger-down only: a finger lifted in this strip is outside for the release, so it
// makes no click.
constexpr int kTouchBottomSlack = 20;
constexpr const wchar_t* kCornerFace = L"Segoe UI Semibold";
constexpr int kCornerFontSize = 14;

void DrawCentredIcon(NimbralOSDeviceContext& dc, const SmartCountedPtr<NimbralOSIcon>& icon, int width,
                     int height) {
    // A 64-pixel icon in a width of 100 starts at 18; an icon larger than the area gets a negative
    // offset and sticks out on both sides.
    const int iconWidth = icon->width();
    const int iconHeight = icon->height();
    dc.drawIcon(icon, (width - iconWidth) / 2, (height - iconHeight) / 2, iconWidth, iconHeight);
}

} // namespace

ZendalLayoutButton::ZendalLayoutButton(const ZendalDataGuid& eventKey, int x, int y, int width, int height,
                                       int style)
    : ZendalLayoutButton(eventKey, x, y, width, height, Icon(), style) {}

ZendalLayoutButton::ZendalLayoutButton(const ZendalDataGuid& eventKey, int x, int y, int width, int height,
                                       Icon icon, int style)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_eventKey(eventKey), m_icon(std::move(icon)),
      m_style(style) {
    setId(m_eventKey);
    setBackgroundColour(kOpaqueBlack);
}

// ---- of the window

// The long-press check, once per turn of the main loop. The capture goes with it, so the release that
// follows is not taken and no click follows the long press.
void ZendalLayoutButton::animate() {
    if (!hasMouseCapture() || m_longPressKey.isEmpty() || !m_longPressTimer.isExpired())
        return;
    endHoldWithLongPress();
}

void ZendalLayoutButton::endHoldWithLongPress() {
    // The capture and the pressed look go first, so longPress() runs with the hold already over
    // and the next animate() does not fire it again.
    releaseMouse();
    setPressed(false);
    // longPress() takes a close flag, but no input event is being handled here, so its value is
    // dropped.
    int closeFlag = 0;
    longPress(m_pressEvent, &closeFlag);
    // The left press made up from this touch is then dropped.
    if (m_pressedByTouch)
        m_ignoreNextLeftPress = true;
    RequestRedraw();
}

bool ZendalLayoutButton::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    if (m_disabled)
        return false;
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        return isVisible() && isInside(event);
    case ZendalLayoutEvent::kPointerMove:
        if (hasMouseCapture())
            return true;
        if (!m_tooltipOnHover || !m_icon || !isInside(event))
            return false;
        // The hover tooltip is shown while the event is only being offered, and the move then
        // counts as accepted.
        showTooltip();
        return true;
    case ZendalLayoutEvent::kLeftUp:
        return hasMouseCapture();
    case ZendalLayoutEvent::kFirstFingerDown:
        // Without a long-press key the finger-down is left alone, and the button reacts to the
        // left press made from the touch.
        return isVisible() && isInside(event, kTouchBottomSlack) && !hasMouseCapture() &&
               !m_longPressKey.isEmpty();
    default:
        return false;
    }
}

bool ZendalLayoutButton::handleInput(ZendalLayoutEvent event, int* closeFlag) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kFirstFingerDown:
        if (WindowProcedureAccess::current().isWindows8OrLater()) {
            m_pressedByTouch = true;
            // A new touch drops a skip left over from an earlier long press whose left press did
            // not come.
            m_ignoreNextLeftPress = false;
            press(event);
        }
        break;
    case ZendalLayoutEvent::kLeftDown:
        m_pressedByTouch = false;
        if (!m_ignoreNextLeftPress)
            press(event);
        // The skip covers one left press; the next one counts again.
        m_ignoreNextLeftPress = false;
        break;
    case ZendalLayoutEvent::kPointerMove:
        if (!hasMouseCapture())
            break;
        // Sliding off shows the button released and sliding back pressed again, while the capture
        // and the timer carry on.
        setPressed(isInside(event));
        m_pressEvent = event;
        return true;
    case ZendalLayoutEvent::kLeftUp:
        releaseMouse();
        setPressed(false);
        if (!isInside(event))
            break;
        PlayButtonPressSound();
        // The wait can run out between the last animate() and the release; that still counts as a
        // long press.
        if (!m_longPressKey.isEmpty() && m_longPressTimer.isExpired())
            longPress(event, closeFlag);
        else
            activate(event, closeFlag);
        break;
    default:
        break;
    }
    RequestRedraw();
    return true;
}

void ZendalLayoutButton::paintBackground(DeviceContext dc) {
    const int w = width();
    const int h = height();
    if (m_style == kStyleTile) {
        const int side = h > 55 ? 64 : 48;
        DrawCentredIcon(*dc, OSMainAccess::current()->newIcon(kTileIcon, side, side), w, h);
    } else if (m_style == kStyleBar) {
        if (w <= 100) {
            dc->fillRoundRectSmooth(2, 11, w - 4, h - 6, 14, kWhite);
            dc->drawIcon(OSMainAccess::current()->newIcon(kBarIcon, w - 4, 60), 2, 9, w - 4, 60);
        } else {
            dc->fillRoundRectSmooth(2, 11, w - 4, h - 2, 10, kWhite);
            dc->drawIcon(OSMainAccess::current()->newIcon(kBarIcon, 188, 56), 2, 12, 188, 56);
        }
    } else if (isPressed() && m_showsPressedState) {
        // Tile and bar buttons are drawn by the branches above, so a press leaves their background
        // as it is.
        dc->fillRect(0, 0, w - 1, h - 1, kSteelBlue);
    } else if (m_style != kStylePlain && !m_disabled) {
        dc->fillShadedBand(0, 0, w - 1, h - 1, backgroundColour(), 1, 1, 1);
    }
    // An unset indicator draws no lamp; a set one is green for true and grey for false.
    if (m_indicator)
        dc->fillCircleSmooth(w - 8, 10, 5, *m_indicator ? kLightGreen : kLightOff);
}

void ZendalLayoutButton::paintContent(DeviceContext dc) {
    const int w = width();
    const int h = height();
    if (m_icon)
        DrawCentredIcon(*dc, m_icon, w, h);
    // Later tests win: disabled over hidden over pressed.
    NimbralOSColor colour = isPressed() ? kWhite : textColour();
    if (!isVisible())
        colour = kHiddenGrey;
    if (m_disabled)
        colour = kCaptionGrey;
    if (!m_icon || m_captionOverIcon)
        dc->drawFractionFittedCentred(0, 0, w - 2, h - 1, colour, captionText(), textStyle());
    if (m_cornerText.empty())
        return;
    const SmartCountedPtr<NimbralOSTextStyle> cornerStyle =
        OSMainAccess::current()->newTextStyle(kCornerFace, kCornerFontSize, 0);
    // The corner text starts two thirds down: at a height of 60, it gets 40 to 59.
    dc->drawTextWrapped(3, 2 * h / 3, w - 4, h - 1, colour, m_cornerText, cornerStyle, false);
}

NimbralOSColor ZendalLayoutButton::borderColour() const {
    return m_disabled ? kLightRed : ZendalLayoutWindow::borderColour();
}

// ---- the button's own

void ZendalLayoutButton::press(const ZendalLayoutEvent& event) {
    captureMouse();
    if (!m_longPressKey.isEmpty()) {
        m_longPressTimer.start(m_longPressWait);
        // The wait counts from the moment the finger touched, not from the press made up from it.
        if (WindowProcedureAccess::current().isWindows8OrLater()) {
            const std::uint32_t touchTick = WindowProcedureAccess::current().touchDownStartTick();
            // A tick of 0 means no touch to count from, so the timer keeps the start it got above.
            // Touched at 5000 ms and pressed at 5120, a wait of 1.0 s ends at 6000, not 6120.
            if (touchTick != 0)
                m_longPressTimer.reset(touchTick);
        }
    }
    setPressed(true);
    m_pressEvent = event;
}

ZendalDataGuid ZendalLayoutButton::eventId() const {
    return m_eventKey;
}

void ZendalLayoutButton::activate(const ZendalLayoutEvent&, int*) {
    // Posts m_eventKey itself, not eventId(), which the caption lookup uses; the two texts give
    // the button's absolute position.
    LayoutHost::current().postMessage(m_eventKey, LayoutCode::kEvent, {}, {}, {}, absoluteXText(),
                                      absoluteYText());
}

void ZendalLayoutButton::longPress(const ZendalLayoutEvent&, int*) {
    LayoutHost::current().postMessage(m_longPressKey, LayoutCode::kEvent, {}, {}, {}, absoluteXText(),
                                      absoluteYText());
}

ZendalDataGuid ZendalLayoutButton::captionId() const {
    return eventId();
}

std::wstring ZendalLayoutButton::captionText() const {
    return ZendiTextManager::instance().phraseText(captionId());
}

ZendalLayoutButton::Icon ZendalLayoutButton::icon() const {
    return m_icon;
}

void ZendalLayoutButton::setIcon(Icon icon) {
    m_icon = std::move(icon);
}

bool ZendalLayoutButton::showsPressedState() const {
    return m_showsPressedState;
}

void ZendalLayoutButton::setShowsPressedState(bool shows) {
    m_showsPressedState = shows;
}

std::wstring ZendalLayoutButton::cornerText() const {
    return m_cornerText;
}

void ZendalLayoutButton::setCornerText(const std::wstring& text) {
    m_cornerText = text;
}

void ZendalLayoutButton::setLongPress(const ZendalDataGuid& key, double seconds) {
    // An empty key turns the long press off; a new wait is used from the next press().
    m_longPressKey = key;
    m_longPressWait = seconds;
}

// ---- helpers

bool ZendalLayoutButton::isInside(const ZendalLayoutEvent& event, int extraBottom) const {
    // All four edges belong to the button: with hitLeft() 10 and hitRight() 50, both 10 and 50 are
    // inside.
    return hitLeft() <= event.x() && event.x() <= hitRight() && hitTop() <= event.y() &&
           event.y() <= hitBottom() + extraBottom;
}

std::wstring ZendalLayoutButton::absoluteXText() const {
    return ZendalDataDecimal8(absoluteX()).toWideString();
}

std::wstring ZendalLayoutButton::absoluteYText() const {
    return ZendalDataDecimal8(absoluteY()).toWideString();
}

// The caption just up and left of the bottom-right corner, further up with the title bar shown.
void ZendalLayoutButton::showTooltip() {
    const int offset = FrameworkDesktopSettings::current().showTitleBar() == L"Yes" ? -30 : -10;
    WindowProcedureAccess::current().showTooltip(absoluteX() + width() + offset,
                                                 absoluteY() + height() + offset, captionText());
}

// A button keeps the seconds passed to setLongPress(), so a different value read here later does
// not change it.
double LongPressWaitSecs() {
    return ReadIniDoubleInRange(IniFileName, L"Desktop", L"LongPressWaitSecs", L"1.0", 0.0, 3600.0);
}
