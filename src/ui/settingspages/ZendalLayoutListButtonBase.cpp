/*
 * Paints and sizes a button that shows one caption of a list, and turns pointer events into steps
 * through that list. The derived class supplies the number of entries, their captions and the step
 * itself. The button is split at its width minus kStripWidth: the box, the shaded strip, both
 * frames and the caption's right limit are placed from that one constant, so they move together.
 * The window device context is held just while captions are measured, and the geometry changes
 * after it is released.
 */
#include "ZendalLayoutListButtonBase.h"

#include "ColorCatalogSource.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "ShadedBand.h"
#include "SmartCountedPtr.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using NimbralOSColors::kWhite;
constexpr int kCaptionLeftCentred = 4;
constexpr int kCaptionLeftAligned = 6;
constexpr int kNarrowestCaption = 10;
// Covers the 20 px strip as well as the space beside the text. A widest caption of 100 gives a
// width of 140, and the left-aligned caption area then runs from 6 to 119.
constexpr int kCaptionMargins = 40;

} // namespace

ZendalLayoutListButtonBase::ZendalLayoutListButtonBase(const ZendalDataGuid& eventId, int x, int y, int width,
                                                       int height, const ZendalDataGuid& captionKey,
                                                       bool leftAligned)
    : ZendalLayoutButton(eventId, x, y, width, height, kStyleShaded), m_captionKey(captionKey),
      m_leftAligned(leftAligned) {}

void ZendalLayoutListButtonBase::paintBackground(DeviceContext dc) {
    if (!isVisible())
        return;
    const int w = width();
    const int h = height();
    dc->fillRect(0, 0, w - kStripWidth, h - 1, kWhite);
    // The band of the button base would leave rows whose colour falls below zero undrawn; this strip
    // keeps each component's low eight bits instead.
    const NimbralOSColor base = backgroundColour();
    const std::vector<int> shades = ShadedBandShades(0, h - 1);
    for (std::size_t row = 0; row < shades.size(); ++row) {
        const int y = static_cast<int>(row);
        // On a black base a shade of 1 becomes 255 and a shade of 100 becomes 156; without the
        // mask the components would be negative.
        const NimbralOSColor line{(base.m_red - shades[row]) & 0xFF, (base.m_green - shades[row]) & 0xFF,
                                  (base.m_blue - shades[row]) & 0xFF, 0, false};
        dc->drawLine(w - kStripWidth, y, w - 1, y, line);
    }
}

void ZendalLayoutListButtonBase::paintBorder(DeviceContext dc) {
    if (!isVisible())
        return;
    const int w = width();
    const int h = height();
    dc->drawSunkenFrame(0, 0, w - kStripWidth, h - 1, kWhite);
    // Goes over the box's frame by one pixel: at a width of 100 the box is given 80 as its right
    // edge and this frame 79 as its left, so the order of the two calls matters.
    dc->drawFrame(w - kStripWidth - 1, 0, w - 1, h - 1, backgroundColour());
}

void ZendalLayoutListButtonBase::drawCaption(NimbralOSDeviceContext& dc, NimbralOSColor colour,
                                             const std::wstring& caption) const {
    const int right = width() - kStripWidth - 1;
    const int bottom = height() - 1;
    if (m_leftAligned)
        dc.drawTextLeft(kCaptionLeftAligned, 0, right, bottom, colour, caption, textStyle());
    else
        dc.drawTextCentred(kCaptionLeftCentred, 0, right, bottom, colour, caption, textStyle());
}

void ZendalLayoutListButtonBase::fitWidth(int fontSize, const std::function<std::int32_t()>& count,
                                          const std::function<std::wstring(std::int32_t)>& captionAt) {
    const SmartCountedPtr<NimbralOSDeviceContext> dc = LayoutHost::current().deviceContext();
    dc->acquireWindowDc();
    int widest = kNarrowestCaption;
    // Counting and fetching captions can throw, for example when a record has no field under the
    // caption key. The device context is then released before the exception goes on, and the width
    // is still the old one.
    try {
        const SmartCountedPtr<NimbralOSTextStyle> style =
            OSMainAccess::current()->newTextStyle(kMeasuringFace, fontSize, 0);
        for (std::int32_t index = 0; index < count(); ++index) {
            const std::wstring caption = captionAt(index);
            widest = std::max(widest, dc->textWidth(style, caption, static_cast<int>(caption.size())));
        }
    } catch (...) {
        dc->releaseWindowDc();
        throw;
    }
    dc->releaseWindowDc();
    // An empty list measures nothing, so the width becomes 10 + 40 = 50.
    const int newWidth = widest + kCaptionMargins;
    if (!parent()) {
        setWidth(newWidth);
        return;
    }
    // Read before setWidth replaces it. At x 100, growing from 80 to 120 moves x to 60, and the
    // right edge stays at 180.
    const int oldWidth = width();
    setWidth(newWidth);
    setPosition(x() + oldWidth - newWidth, y());
}

int ZendalLayoutListButtonBase::ownFontSize() const {
    return textStyle()->fontSize();
}

NimbralOSColor ZendalLayoutListButtonBase::captionColour() {
    return ColorCatalogSource::current().colourOf(ZendalDataGuid(std::wstring(L"AppColorText")));
}

void ZendalLayoutListButtonBase::notifyTopWindow(const std::wstring& text1, const std::wstring& text2) const {
    const SmartCountedPtr<ZendalLayoutWindow> top = LayoutHost::current().topWindow();
    top->handleEvent(eventId(), LayoutCode::kEvent, text1, text2, L"", L"", L"");
}

bool ZendalLayoutListButtonBase::handlePressAndRelease(ZendalLayoutEvent event, bool mayPress) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        if (mayPress) {
            captureMouse();
            setPressed(true);
        }
        break;
    case ZendalLayoutEvent::kPointerMove:
        setPressed(isInside(event));
        break;
    case ZendalLayoutEvent::kLeftUp:
        // Capture and pressed state are cleared before the step, so a step that throws leaves
        // neither behind. A release outside the button ends the press without stepping.
        releaseMouse();
        setPressed(false);
        if (isInside(event))
            stepToNext();
        break;
    default:
        break;
    }
    RequestRedraw();
    return true;
}
