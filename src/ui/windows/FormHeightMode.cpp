/*
 * Shows an edit box above two move buttons and a cancel band, and turns left presses into commands
 * to the shared HeightModeRetract sequence. build() sets that sequence to idle and gives its
 * fixture length to the edit box. From then on painting and input both ask idle() whether the two
 * buttons exist, so what is drawn and what reacts agree. Both also work out the zones for
 * themselves from the height and kBand, so a change of layout has to be made in paintContent() and
 * handleInput() alike.
 */
#include "FormHeightMode.h"

#include "CreateValueEditor.h"
#include "DisplayFormatManager.h"
#include "HeightModeRetract.h"
#include "KvCoefficient.h"
#include "KvTest.h"
#include "KvTestStep.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "SetDeflectionCompensation.h"
#include "UiFont.h"
#include "ZendalData.h"
#include "ZendalLayoutEditBox.h"

#include <typeinfo>
#include <utility>

namespace {

using NimbralOSColors::kBlack;
using NimbralOSColors::kWhite;
constexpr NimbralOSColor kGrey{224, 224, 224};
constexpr NimbralOSColor kLine{128, 128, 128};
constexpr int kEditChars = 10;
constexpr int kEditHeight = 40;

SmartCountedPtr<NimbralOSTextStyle> Style(int size, const wchar_t* face) {
    return OSMainAccess::current()->newTextStyle(face, size, 0);
}

} // namespace

FormHeightMode::FormHeightMode(int x, int y, int width, int height, int cornerDiameter, std::wstring promptKey,
                               std::wstring leftKey, std::wstring rightKey, std::wstring unused)
    : ZendalLayoutRoundedWindow(x, y, width, height, cornerDiameter), m_promptKey(std::move(promptKey)),
      m_leftKey(std::move(leftKey)), m_rightKey(std::move(rightKey)), m_unused(std::move(unused)) {}

FormHeightMode::~FormHeightMode() = default;

// Asked afresh at each call instead of being kept in the popup, because the sequence can change
// state without this window taking part.
bool FormHeightMode::idle() const {
    return HeightModeRetract::instance().state() == HeightModeRetract::kIdle;
}

void FormHeightMode::build() {
    HeightModeRetract& sequence = HeightModeRetract::instance();
    // A state left over from an earlier popup would otherwise keep the two buttons hidden and
    // dead.
    sequence.setState(HeightModeRetract::kIdle);
    TurnDeflectionCompensationOff();
    const ZendalDataGuid id(L"PromptOneId");
    const SmartCountedPtr<ZendalEditing> editor = CreateValueEditor(2, id, 0, true);
    const SmartCountedPtr<ZendalData> fixtureLength = sequence.fixtureLength();
    // During a test the first step's datum coefficient, if it has one, overwrites the sequence's
    // length before the edit box receives it, so the box opens with the test's value. Without a
    // test or a coefficient the length stays as it was.
    if (gKvTestPtr) {
        const std::vector<KvTestStepPtr>& steps = gKvTestPtr->steps();
        const KvTestStepPtr first = steps.empty() ? KvTestStepPtr() : steps.front();
        if (const KvCoefficientPtr datum = first->findCoefficient(ZendalDataGuid(L"CoefDatumFixtureLength")))
            fixtureLength->fromWideString(datum->valueHolder()->toWideString());
    }
    if (!editor)
        ThrowNullCountedPointer("operator->() NULL PTR", __LINE__, typeid(ZendalEditing).name());
    editor->setMaxLength(kEditChars);
    // The character limit also sets the width, so a full entry fits. The box is centred across the
    // popup and ends above the buttons: with a height of 400 it runs from 190 to 230, and the
    // buttons start at 248.
    const int boxWidth = EditBoxWidthForChars(kEditChars, 20);
    const SmartCountedPtr<ZendalLayoutEditBox> box(new ZendalLayoutEditBox(
        id, (width() - boxWidth) / 2, height() / 2 - 10, boxWidth, kEditHeight, fixtureLength, editor, id, false));
    box->setBackgroundColour(kWhite);
    box->setBorderColour(kBlack);
    box->setTextColour(kBlack);
    box->setTextStyle(UiFont(32));
    addChild(Window(box));
    focusFirst();
    DisplayFormatManager::setHeightModeButton();
}

bool FormHeightMode::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    // A press on any of the four edges still counts as inside. Moves and releases are not tested
    // for position, so a drag that leaves the popup still ends here while the mouse is captured.
    if (event.kind() == ZendalLayoutEvent::kLeftDown)
        return isVisible() && hitLeft() <= event.x() && event.x() <= hitRight() && hitTop() <= event.y() &&
               event.y() <= hitBottom();
    return (event.kind() == ZendalLayoutEvent::kPointerMove || event.kind() == ZendalLayoutEvent::kLeftUp) &&
           hasMouseCapture();
}

bool FormHeightMode::handleInput(ZendalLayoutEvent event, int*) {
    if (event.kind() != ZendalLayoutEvent::kLeftDown) {
        RequestRedraw();
        return true;
    }
    const int x = event.x();
    const int y = event.y();
    const int w = width();
    const int h = height();
    // The cancel band comes before the idle test so that a press on it gets through in every
    // state. It must also come before the button row, which reaches down to the same bottom edge:
    // with a height of 400 the band is 352 to 400 and the row 248 to 400.
    if (y >= h - kBand && y <= h) {
        PlayButtonPressSound();
        HeightModeRetract::instance().cancelMove();
        return false;
    }
    if (!idle()) {
        RequestRedraw();
        return true;
    }
    const bool buttonRow = y >= h / 2 + kBand && y <= h;
    if (buttonRow && x >= 0 && x <= w) {
        PlayButtonPressSound();
        clearFocusInTree();
        // The flag is true for the right half. The exact middle counts as left: with a width of
        // 400, x = 200 passes false and x = 201 passes true.
        HeightModeRetract::instance().startMove(x > w / 2);
        return true;
    }
    RequestRedraw();
    return true;
}

void FormHeightMode::paintContent(DeviceContext dc) {
    const int w = width();
    const int h = height();
    const int buttonTop = h / 2 + kBand;
    // Read once per paint, so that the button faces and the line between them cannot disagree
    // within one picture.
    const bool showButtons = idle();
    dc->saveClip();
    // The fills below are square and would otherwise spill over the rounded corners.
    dc->clipToRoundRect(0, 0, w, h, kCorner);
    dc->fillGlossBar(0, 0, w, h, 0);
    if (showButtons) {
        // The face runs to the bottom edge while its caption stops above the cancel band. The
        // cancel phrase therefore has to be drawn after both faces, or they would cover it.
        dc->fillRect(0, buttonTop, w / 2, h, kGrey);
        dc->drawPhraseWrapped(0, buttonTop, w / 2, h - kBand, kBlack, ZendalDataGuid(m_leftKey), UiFont(48),
                              false);
        dc->fillRect(w / 2, buttonTop, w, h, kGrey);
        dc->drawPhraseWrapped(w / 2, buttonTop, w, h - kBand, kBlack, ZendalDataGuid(m_rightKey), UiFont(48),
                              false);
    }
    dc->drawPhraseWrapped(0, h - kBand, w, h, kBlack, ZendalDataGuid(L"HeightModeCancel"), UiFont(32), false);
    // This fill ends where the button row starts, so it leaves the faces alone, but it has to
    // precede the prompt and the dividing line.
    dc->fillRect(0, 0, w, buttonTop, kGrey);
    dc->drawPhraseWrapped(10, 10, w - 20, h / 2 - 20, kBlack, ZendalDataGuid(m_promptKey),
                          Style(32, L"Segoe UI Bold"), false);
    dc->drawLine(0, buttonTop, w, buttonTop, kLine);
    if (showButtons)
        dc->drawLine(w / 2, buttonTop, w / 2, h - kBand, kLine);
    dc->drawLine(0, h - kBand, w, h - kBand, kLine);
    dc->clearClip();
    dc->restoreClip();
    // The border follows the end of the clipping, so that its outer edge is not cut off.
    dc->drawRoundRectSmooth(0, 0, w, h, kCorner, kBlack, 1);
}
