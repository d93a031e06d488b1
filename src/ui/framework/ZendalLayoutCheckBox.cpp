/*
 * Draws the square mark, black inside when checked and white when not, and turns a completed click
 * into a switch of the shared value.
 */
#include "ZendalLayoutCheckBox.h"

#include "NimbralOSDeviceContext.h"
#include "NimbralOSTextStyle.h"

namespace {

using NimbralOSColors::kBlack;
using NimbralOSColors::kWhite;

// The box is 10 pixels smaller than the font.
constexpr int kBoxInset = 10;

} // namespace

ZendalLayoutCheckBox::ZendalLayoutCheckBox(const ZendalDataGuid& eventKey, int x, int y, int width,
                                           int height, int style)
    : ZendalLayoutChoiceButton(eventKey, x, y, width, height, style) {}

void ZendalLayoutCheckBox::paintBackground(DeviceContext dc) {
    if (!isVisible())
        return;
    // With a font of 30 and a height of 40, side is 20 and top is 10, so the tick fills 3,13 to
    // 17,27, inside the frame paintBorder derives from the same numbers.
    const int side = textStyle()->fontSize() - kBoxInset;
    const int top = markTop(side);
    if (isChecked())
        dc->fillRect(3, top + 3, side - 3, top + side - 3, kBlack);
    else
        dc->fillRect(0, top, side, top + side, kWhite);
}

void ZendalLayoutCheckBox::paintBorder(DeviceContext dc) {
    if (!isVisible())
        return;
    const int side = textStyle()->fontSize() - kBoxInset;
    const int top = markTop(side);
    dc->drawFrame(0, top, side, top + side, kBlack);
}

void ZendalLayoutCheckBox::clicked() {
    m_value->fromInt(isChecked() ? 0 : m_onValue);
}
