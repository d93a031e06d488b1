/*
 * Builds a message box from a text and a style, then reacts to painting and pointer input. The
 * body is made once in the constructor; the first paint sends the pending event, so the work it
 * starts is queued only when the box is being drawn. A press followed by a release posts a closing
 * event and leaves the removal to its handler. Other code finds the box again through shownBy,
 * which relies on it being the first child of the modal frame's panel.
 */
#include "PopupMessageBox.h"

#include "ColorCatalogSource.h"
#include "LayoutCodes.h"
#include "LayoutModalWindow.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "PopupDismissedFlag.h"
#include "PostEvent.h"
#include "RequestRedraw.h"
#include "TarvishProduct.h"
#include "ZendalLayoutLabel.h"
#include "ZendiTextManager.h"

#include <utility>

namespace {

constexpr int kMargin = 10;
constexpr int kHintHeight = 24;

struct StyleColours {
    NimbralOSColor background;
    NimbralOSColor text;
    bool hint;
};

// The error and default colours are asked from the colour catalogue at each call; a style without
// a case, such as 2, looks like a plain notice.
StyleColours ColoursOf(int style) {
    const ColorCatalogSource& catalogue = ColorCatalogSource::current();
    switch (style) {
    case PopupMessageBox::kStyleError:
        return {catalogue.colourOf(ZendalDataGuid(L"AppErrorBackground")), NimbralOSColor{255, 255, 255}, true};
    case PopupMessageBox::kStyleTimedMessage:
        return {NimbralOSColor{192, 192, 192}, NimbralOSColor{0, 0, 0}, false};
    case PopupMessageBox::kStyleTemporary:
        return {NimbralOSColor{255, 255, 0}, NimbralOSColor{0, 0, 0}, true};
    default:
        return {catalogue.colourOf(ZendalDataGuid(L"AppMessagePopupBackground")),
                catalogue.colourOf(ZendalDataGuid(L"AppMessagePopupText")), false};
    }
}

} // namespace

PopupMessageBox::PopupMessageBox(int x, int y, int width, int height, const ZendalDataGuid& textKey,
                                 std::wstring pendingEvent, int style, bool exitOnDismiss)
    : LayoutPopupWindow(ZendalDataGuid(kPopupId), x, y, width, height), m_exitOnDismiss(exitOnDismiss),
      m_pendingEvent(std::move(pendingEvent)), m_style(style) {
    // The phrase is resolved once, so a later language change does not alter an open box.
    buildBody(ZendiTextManager::instance().phraseText(textKey));
}

PopupMessageBox::PopupMessageBox(int x, int y, int width, int height, const std::wstring& text,
                                 std::wstring pendingEvent, int style, bool exitOnDismiss)
    : LayoutPopupWindow(ZendalDataGuid(kPopupId), x, y, width, height), m_exitOnDismiss(exitOnDismiss),
      m_pendingEvent(std::move(pendingEvent)), m_style(style) {
    buildBody(text);
}

PopupMessageBox::~PopupMessageBox() = default;

void PopupMessageBox::buildBody(const std::wstring& text) {
    const StyleColours colours = ColoursOf(m_style);
    setBackgroundColour(colours.background);
    // The margin comes off both sides: a 400 x 200 box gets a 380 x 180 label.
    m_message = Window(new ZendalLayoutLabel(0, 0, width() - 2 * kMargin, height() - 2 * kMargin, text, true, false));
    m_message->setGapX(kMargin);
    m_message->setGapY(kMargin);
    m_message->setAnchor(this, kPlaceTopLeft);
    m_message->setTextColour(colours.text);
    if (m_style == kStyleTimedMessage)
        m_message->setTextStyle(OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 32, 0));
    addChild(m_message);
    // Styles without a hint leave m_hint empty, so hintLabel() has to be tested before use.
    if (!colours.hint)
        return;
    m_hint = Window(new ZendalLayoutLabel(0, 0, width(), kHintHeight,
                                          ZendiTextManager::instance().phraseText(ZendalDataGuid(L"PressAnywhereToContinue")),
                                          false, false));
    m_hint->setGapX(kMargin);
    m_hint->setGapY(kMargin);
    m_hint->setAnchor(this, kPlaceBottomCentre);
    m_hint->setTextColour(colours.text);
    addChild(m_hint);
}

bool PopupMessageBox::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    const int kind = event.kind();
    return kind == ZendalLayoutEvent::kLeftDown || kind == ZendalLayoutEvent::kPointerMove ||
           kind == ZendalLayoutEvent::kLeftUp;
}

bool PopupMessageBox::handleInput(ZendalLayoutEvent event, int*) {
    // Only a release that follows a press on this box dismisses it; a release whose press began
    // elsewhere changes nothing but still asks for a redraw.
    if (event.kind() == ZendalLayoutEvent::kLeftDown) {
        m_pressed = true;
    } else if (event.kind() == ZendalLayoutEvent::kLeftUp && m_pressed) {
        OSMainAccess::current()->releaseMouse();
        if (m_exitOnDismiss) {
            PostEvent(L"Exit", {}, {}, {}, {}, L"Pause5");
        } else {
            // Set before the event is posted, so it is already true when "RemovePopups" is
            // handled.
            SetPopupDismissedFlag(true);
            PostEvent(L"RemovePopups", {}, {}, {}, {}, L"Pause5");
        }
        m_pressed = false;
    }
    RequestRedraw();
    return true;
}

void PopupMessageBox::paintContent(DeviceContext) {
    if (m_pendingEvent.empty())
        return;
    // Emptied before posting, so later paints return early and pendingEvent() reads empty from
    // here on.
    const std::wstring event = std::exchange(m_pendingEvent, {});
    TarvishProduct::instance().postMessage(ZendalDataGuid(event), LayoutCode::kEvent, {}, {}, {}, {}, {});
}

const std::wstring& PopupMessageBox::text() const {
    // The cast holds because buildBody, run by both constructors, makes m_message a
    // ZendalLayoutLabel.
    return static_cast<const ZendalLayoutLabel&>(*m_message).text();
}

const PopupMessageBox* PopupMessageBox::shownBy(const ZendalLayoutWindow& popup) {
    const auto* frame = dynamic_cast<const LayoutModalWindow*>(&popup);
    // The emptiness test must come before front(), which needs at least one child.
    if (!frame || frame->isMarkedForRemoval() || frame->panel()->children().empty())
        return nullptr;
    return dynamic_cast<const PopupMessageBox*>(frame->panel()->children().front().get());
}
