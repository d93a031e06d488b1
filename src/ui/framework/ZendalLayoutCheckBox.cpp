#include "ZendalLayoutCheckBox.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSTextStyle.h"
#include "RequestRedraw.h"

#include <utility>

namespace {

constexpr NimbralOSColor kBlack{0, 0, 0, 0, false};
constexpr NimbralOSColor kWhite{255, 255, 255, 0, false};

} // namespace

ZendalLayoutCheckBox::ZendalLayoutCheckBox(const ZendalDataGuid& eventKey, int x, int y, int width,
                                           int height, int style)
    : ZendalLayoutButton(eventKey, x, y, width, height, style) {}

bool ZendalLayoutCheckBox::isChecked() const {
    return m_value->toInt() == m_onValue;
}

// The box is 10 pixels smaller than the font, centred vertically.
void ZendalLayoutCheckBox::paintBackground(DeviceContext dc) {
    if (!isVisible())
        return;
    const int side = textStyle()->fontSize() - 10;
    const int top = (height() - side) / 2;
    if (isChecked())
        dc->fillRect(3, top + 3, side - 3, top + side - 3, kBlack);
    else
        dc->fillRect(0, top, side, top + side, kWhite);
}

void ZendalLayoutCheckBox::paintBorder(DeviceContext dc) {
    if (!isVisible())
        return;
    const int side = textStyle()->fontSize() - 10;
    const int top = (height() - side) / 2;
    dc->drawFrame(0, top, side, top + side, kBlack);
}

void ZendalLayoutCheckBox::paintContent(DeviceContext dc) {
    const SmartCountedPtr<NimbralOSTextStyle> style = textStyle();
    dc->drawText(style->fontSize() - 1, 0, width(), height(), kBlack, m_label, style);
}

bool ZendalLayoutCheckBox::handleInput(ZendalLayoutEvent event, int*) {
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
        if (!isInside(event))
            break;
        PlayButtonPressSound();
        m_value->fromInt(isChecked() ? 0 : m_onValue);
        break;
    default:
        break;
    }
    RequestRedraw();
    return true;
}

int ZendalLayoutCheckBox::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                      std::wstring text2, std::wstring text3, std::wstring text4,
                                      std::wstring text5) {
    if (key == eventId() && code == LayoutCode::kRefresh) {
        RequestRedraw();
        return LayoutCode::kEventHandledUsual;
    }
    return ZendalLayoutButton::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                           std::move(text4), std::move(text5));
}
