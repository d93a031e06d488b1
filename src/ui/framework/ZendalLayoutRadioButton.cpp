#include "ZendalLayoutRadioButton.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSTextStyle.h"
#include "RequestRedraw.h"

#include <string>
#include <utility>

namespace {

constexpr NimbralOSColor kBlack{0, 0, 0, 0, false};
constexpr NimbralOSColor kWhite{255, 255, 255, 0, false};

} // namespace

ZendalLayoutRadioButton::ZendalLayoutRadioButton(const ZendalDataGuid& eventKey, int x, int y, int width,
                                                 int height, int style)
    : ZendalLayoutButton(eventKey, x, y, width, height, style) {}

bool ZendalLayoutRadioButton::isChosen() const {
    return m_value->toInt() == m_onValue;
}

// The ring is 11 pixels smaller than the font, centred vertically.
void ZendalLayoutRadioButton::paintBackground(DeviceContext dc) {
    if (!isVisible())
        return;
    const int diameter = textStyle()->fontSize() - 11;
    const int top = (height() - diameter) / 2;
    const int radius = diameter / 2;
    if (isChosen())
        dc->fillCircleSmooth(radius, top + radius, radius - 3, kBlack);
    else
        dc->fillCircleSmooth(radius, top + radius, radius, kWhite);
}

void ZendalLayoutRadioButton::paintBorder(DeviceContext dc) {
    if (!isVisible())
        return;
    const int diameter = textStyle()->fontSize() - 11;
    const int top = (height() - diameter) / 2;
    const int radius = diameter / 2;
    dc->drawCircleSmooth(radius, top + radius, radius, kBlack);
}

void ZendalLayoutRadioButton::paintContent(DeviceContext dc) {
    const SmartCountedPtr<NimbralOSTextStyle> style = textStyle();
    dc->drawText(style->fontSize() - 1, 0, width(), height(), kBlack, m_label, style);
}

bool ZendalLayoutRadioButton::handleInput(ZendalLayoutEvent event, int*) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        captureMouse();
        setPressed(true);
        break;
    case ZendalLayoutEvent::kPointerMove:
        setPressed(isInside(event));
        break;
    case ZendalLayoutEvent::kLeftUp: {
        releaseMouse();
        setPressed(false);
        if (!isInside(event))
            break;
        PlayButtonPressSound();
        const std::wstring chosen = isChosen() ? L"0" : std::to_wstring(m_onValue);
        LayoutHost::current().postMessage(eventId(), LayoutCode::kEvent, chosen, {}, {}, absoluteXText(),
                                          absoluteYText());
        break;
    }
    default:
        break;
    }
    RequestRedraw();
    return true;
}

int ZendalLayoutRadioButton::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                         std::wstring text2, std::wstring text3, std::wstring text4,
                                         std::wstring text5) {
    if (key == eventId() && code == LayoutCode::kRefresh) {
        RequestRedraw();
        return LayoutCode::kEventHandledUsual;
    }
    return ZendalLayoutButton::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                           std::move(text4), std::move(text5));
}
