/*
 * Tracks a press from button down to release and hands a release inside the bounds to clicked(),
 * which the concrete button defines. The mark's state is not stored here: it is worked out from
 * the shared value on each call, so a change made elsewhere shows at the next repaint, which a
 * refresh event can request.
 */
#include "ZendalLayoutChoiceButton.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSTextStyle.h"
#include "RequestRedraw.h"

#include <utility>

namespace {

using NimbralOSColors::kBlack;

} // namespace

ZendalLayoutChoiceButton::ZendalLayoutChoiceButton(const ZendalDataGuid& eventKey, int x, int y, int width,
                                                   int height, int style)
    : ZendalLayoutButton(eventKey, x, y, width, height, style) {}

bool ZendalLayoutChoiceButton::holdsOnValue() const {
    return m_value->toInt() == m_onValue;
}

void ZendalLayoutChoiceButton::paintContent(DeviceContext dc) {
    // The label starts one pixel short of the font size: with a font of 30 it begins at 29, clear
    // of a check box mark that ends at 20.
    const SmartCountedPtr<NimbralOSTextStyle> style = textStyle();
    dc->drawText(style->fontSize() - 1, 0, width(), height(), kBlack, m_label, style);
}

bool ZendalLayoutChoiceButton::handleInput(ZendalLayoutEvent event, int*) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        captureMouse();
        setPressed(true);
        break;
    case ZendalLayoutEvent::kPointerMove:
        setPressed(isInside(event));
        break;
    case ZendalLayoutEvent::kLeftUp:
        releaseMouse();
        setPressed(false);
        // Capture and pressed look are already undone here, so a release outside cancels the click
        // but still leaves the button reset and repainted.
        if (!isInside(event))
            break;
        PlayButtonPressSound();
        clicked();
        break;
    default:
        break;
    }
    RequestRedraw();
    return true;
}

int ZendalLayoutChoiceButton::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                          std::wstring text2, std::wstring text3, std::wstring text4,
                                          std::wstring text5) {
    if (key == eventId() && code == LayoutCode::kRefresh) {
        RequestRedraw();
        return LayoutCode::kEventHandledUsual;
    }
    return ZendalLayoutButton::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                           std::move(text4), std::move(text5));
}
