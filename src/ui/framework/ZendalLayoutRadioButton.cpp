/*
 * Paints a radio button's mark in two passes and posts the value a click asks for. The background
 * pass fills a dot or an empty disc and the border pass draws the ring around it; both work out
 * the same diameter and top, so a change to one must be made in the other.
 */
#include "ZendalLayoutRadioButton.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSTextStyle.h"

#include <string>

namespace {

using NimbralOSColors::kBlack;
using NimbralOSColors::kWhite;

// The ring is 11 pixels smaller than the font.
constexpr int kRingInset = 11;

} // namespace

ZendalLayoutRadioButton::ZendalLayoutRadioButton(const ZendalDataGuid& eventKey, int x, int y, int width,
                                                 int height, int style)
    : ZendalLayoutChoiceButton(eventKey, x, y, width, height, style) {}

void ZendalLayoutRadioButton::paintBackground(DeviceContext dc) {
    if (!isVisible())
        return;
    const int diameter = textStyle()->fontSize() - kRingInset;
    const int top = markTop(diameter);
    const int radius = diameter / 2;
    // With a font size of 31 the diameter is 20 and the radius 10, so the dot gets radius 7 and
    // leaves a 3-pixel gap inside the ring.
    if (isChosen())
        dc->fillCircleSmooth(radius, top + radius, radius - 3, kBlack);
    else
        dc->fillCircleSmooth(radius, top + radius, radius, kWhite);
}

void ZendalLayoutRadioButton::paintBorder(DeviceContext dc) {
    if (!isVisible())
        return;
    const int diameter = textStyle()->fontSize() - kRingInset;
    const int radius = diameter / 2;
    const int top = markTop(diameter);
    dc->drawCircleSmooth(radius, top + radius, radius, kBlack);
}

void ZendalLayoutRadioButton::clicked() {
    const std::wstring chosen = isChosen() ? L"0" : std::to_wstring(m_onValue);
    LayoutHost::current().postMessage(eventId(), LayoutCode::kEvent, chosen, {}, {}, absoluteXText(),
                                      absoluteYText());
}
