/*
 * Draws an error message naming the affected channels above two answer buttons. The constructor
 * sets the colours and adds the buttons, while the message is put together afresh at each paint
 * from the frame poll's flags, so the names follow the flags without any stored copy here. The
 * presses are not handled in this class itself.
 */
#include "FormScaleError.h"

#include "ColorCatalogSource.h"
#include "FramePoll.h"
#include "NimbralOSDeviceContext.h"
#include "OSMainAccess.h"
#include "QuorbitChannelManager.h"
#include "UiFont.h"
#include "ZendalLayoutFlatButton.h"
#include "ZendiTextManager.h"

namespace {

// The button is created at 0, 0 and gets its place from the anchor to the popup; its id is what
// tells the two answers apart.
ZendalLayoutWindow::Window AnswerButton(ZendalLayoutWindow& popup, const wchar_t* id, int placement) {
    const ZendalLayoutWindow::Window button(new ZendalLayoutFlatButton(
        ZendalDataGuid(id), 0, 0, FormScaleError::kButtonWidth, FormScaleError::kButtonHeight));
    button->setAnchor(&popup, placement);
    button->setTextColour(NimbralOSColor{0, 0, 0});
    button->setTextStyle(UiFont(24));
    return button;
}

} // namespace

FormScaleError::FormScaleError(int x, int y, int width, int height, int cornerDiameter)
    : ZendalLayoutRoundedWindow(x, y, width, height, cornerDiameter) {
    setTextColour(NimbralOSColor{255, 255, 255});
    // Without this catalogue entry the window keeps the background it already has.
    if (const auto background = ColorCatalogSource::current().atKey(ZendalDataGuid(L"AppErrorBackground")))
        setBackgroundColourSettings(background);
    addChild(AnswerButton(*this, L"SEDisable", kPlaceBottomRight));
    addChild(AnswerButton(*this, L"SEOk", kPlaceBottomLeft));
}

FormScaleError::~FormScaleError() = default;

std::wstring FormScaleError::messageText() {
    std::wstring text = ZendiTextManager::instance().phraseText(ZendalDataGuid(L"ScaleError"));
    const FramePoll& poll = FramePoll::instance();
    QuorbitChannelManager& channels = QuorbitChannelManager::instance();
    // Tracks whether a name has been written, not the axis number: when only axes 1 and 3 report,
    // the text still gets one ", " between the two names and none before the first.
    bool first = true;
    for (std::size_t axis = 0; axis < FramePoll::kAxes; ++axis) {
        if (!poll.scaleErrorReported(axis))
            continue;
        if (!first)
            text += L", ";
        first = false;
        // The axis number doubles as the channel number, so the poll's axes and the channel
        // manager's order must match.
        text += channels.channelAt(static_cast<std::int32_t>(axis))->atKey(ZendalDataGuid(L"ChannelName"))->toWideString();
    }
    return text;
}

void FormScaleError::paintContent(DeviceContext dc) {
    dc->drawTextWrapped(0, 0, width(), height(), textColour(), messageText(), UiFont(32), false);
}
