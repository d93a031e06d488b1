/*
 * Gives prompts a band of drawn buttons, with the geometry, pointer handling, keypad handling and
 * painting they share. Painting and hit testing both take their regions from bandTop and
 * buttonLeft, so an override of bandTop moves the two together. handleButtonInput carries a press
 * from beginPress to endPress and hands the button under the release to answerButton. The painting
 * steps depend on order: paintPanel sets the clip that finishPanel takes away.
 */
#include "PromptPopupWindow.h"

#include "LayoutCodes.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "ShellPrograms.h"
#include "TarvishProduct.h"
#include "ZendalDataGuid.h"
#include "ZendiTextManager.h"

namespace {

constexpr NimbralOSColor kButtonGrey{224, 224, 224};
using NimbralOSColors::kBlack;
using NimbralOSColors::kWhite;
constexpr NimbralOSColor kSeparator{128, 128, 128};

} // namespace

PromptPopupWindow::PromptPopupWindow(int x, int y, int width, int height, int cornerDiameter,
                                     std::vector<std::wstring> labels)
    : ZendalLayoutRoundedWindow(x, y, width, height, cornerDiameter), m_labels(std::move(labels)) {}

PromptPopupWindow::~PromptPopupWindow() = default;

// The band is the bottom quarter, with the quarter rounded down: a height of 402 gives 402 - 100 =
// 302.
int PromptPopupWindow::bandTop() const {
    return height() - height() / 4;
}

// Multiplying before dividing spreads the rounding: three buttons in a width of 500 start at 0,
// 166 and 333, and index 3 gives 500, the right edge of the last. There must be at least one
// label, as their number is the divisor.
int PromptPopupWindow::buttonLeft(int button) const {
    return button * width() / buttonCount();
}

// The range check comes first, so kNoButton answers false and buttonLeft is not reached without
// labels.
bool PromptPopupWindow::insideButton(int button, int x, int y) const {
    return button >= 0 && button < buttonCount() && y >= bandTop() && y <= height() &&
           x >= buttonLeft(button) && x <= buttonLeft(button + 1);
}

// A press runs on to the last match and a release stops at the first. With borders at 0, 166, 333
// and 500, a press at x 166 finds button 1 and a release there finds button 0.
int PromptPopupWindow::buttonAt(int x, int y, bool press) const {
    int found = kNoButton;
    for (int button = 0; button < buttonCount(); ++button) {
        if (!insideButton(button, x, y))
            continue;
        found = button;
        if (!press)
            break;
    }
    return found;
}

bool PromptPopupWindow::acceptsPointer(const ZendalLayoutEvent& event) {
    if (event.kind() == ZendalLayoutEvent::kLeftDown)
        return isVisible() && hitLeft() <= event.x() && event.x() <= hitRight() && hitTop() <= event.y() &&
               event.y() <= hitBottom();
    // With the capture held the position does not matter, so a release outside the popup still
    // ends the press.
    return (event.kind() == ZendalLayoutEvent::kPointerMove || event.kind() == ZendalLayoutEvent::kLeftUp) &&
           hasMouseCapture();
}

// A press above the band also captures the mouse; m_pressedButton is then kNoButton, and no button
// is drawn pressed.
void PromptPopupWindow::beginPress(const ZendalLayoutEvent& event) {
    captureMouse();
    setPressed(true);
    m_pressedButton = buttonAt(event.x(), event.y(), true);
}

int PromptPopupWindow::endPress(const ZendalLayoutEvent& event) {
    releaseMouse();
    setPressed(false);
    return buttonAt(event.x(), event.y(), false);
}

bool PromptPopupWindow::handleButtonInput(const ZendalLayoutEvent& event, bool pressFollowsPointer) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        beginPress(event);
        return true;
    case ZendalLayoutEvent::kPointerMove:
        if (!pressFollowsPointer)
            break;
        // Moving back onto the button brings the pressed look back, because m_pressedButton keeps
        // its value during the drag.
        setPressed(insideButton(m_pressedButton, event.x(), event.y()));
        return true;
    case ZendalLayoutEvent::kLeftUp: {
        const int button = endPress(event);
        // A release off the buttons posts nothing and goes on to the redraw, which shows the band
        // without its pressed look.
        if (button == kNoButton)
            break;
        answerButton(button);
        return false;
    }
    default:
        break;
    }
    RequestRedraw();
    return true;
}

void PromptPopupWindow::answerButton(int) {}

SmartCountedPtr<NimbralOSTextStyle> PromptPopupWindow::Style(int size, int flags) {
    return OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", size, flags);
}

void PromptPopupWindow::StyleField(ZendalLayoutWindow& field) {
    field.setBackgroundColour(kWhite);
    field.setBorderColour(kBlack);
    field.setTextColour(kBlack);
    field.setTextStyle(Style(32));
}

void PromptPopupWindow::PostAnswer(const std::wstring& event, const std::wstring& text1) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(event), LayoutCode::kEvent, text1, {}, {}, {}, {});
}

PromptPopupWindow::KeypadKey PromptPopupWindow::KeypadKeyOf(const ZendalDataGuid& key, int code) {
    // The ids count only with the event code; the same id under another code is left to the base.
    if (code != LayoutCode::kEvent)
        return KeypadKey::kOther;
    const std::wstring& id = key.text();
    if (id == L"Done" || id == L"MeasEnter" || id == L"KeyboardEnterField")
        return KeypadKey::kEnter;
    if (id == L"Cancel" || id == L"Quit")
        return KeypadKey::kCancel;
    return KeypadKey::kOther;
}

int PromptPopupWindow::handleKeypadEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                         std::wstring text2, std::wstring text3, std::wstring text4,
                                         std::wstring text5, const std::function<void()>& onEnter) {
    const KeypadKey keypad = KeypadKeyOf(key, code);
    if (keypad == KeypadKey::kEnter) {
        // The focus is taken away before onEnter runs, so the callback already finds the field
        // without it.
        clearFocusInTree();
        if (onEnter)
            onEnter();
        CloseOnScreenKeyboard();
        return LayoutCode::kEventNotHandled;
    }
    // Unlike enter, cancel is not finished here: it goes on to the base handling below.
    if (keypad == KeypadKey::kCancel)
        CloseOnScreenKeyboard();
    return ZendalLayoutRoundedWindow::handleEvent(key, code, std::move(text1), std::move(text2),
                                                  std::move(text3), std::move(text4), std::move(text5));
}

std::wstring PromptPopupWindow::PhraseOrVerbatim(const std::wstring& text) {
    const ZendiTextManager& phrases = ZendiTextManager::instance();
    const ZendalDataGuid key(text);
    return phrases.hasDefaultPhrase(key) ? phrases.phraseText(key) : text;
}

// Leaves the rounded clip in force so that the buttons painted next are cut at the corners;
// finishPanel must follow to restore the saved clip.
void PromptPopupWindow::paintPanel(DeviceContext dc) {
    dc->saveClip();
    dc->clipToRoundRect(0, 0, width(), height(), kCornerDiameter);
    dc->fillGlossBar(0, 0, width(), height(), 0);
}

void PromptPopupWindow::paintButton(DeviceContext dc, int button) {
    // Both conditions are needed: m_pressedButton keeps its value after the release, while
    // isPressed ends with it.
    const bool pressed = isPressed() && m_pressedButton == button;
    const int left = buttonLeft(button);
    const int right = buttonLeft(button + 1);
    dc->fillRect(left, bandTop(), right, height(), pressed ? kBlack : kButtonGrey);
    dc->drawPhraseWrapped(left, bandTop(), right, height(), pressed ? kWhite : kBlack,
                          ZendalDataGuid(m_labels[static_cast<std::size_t>(button)]), Style(48), false);
}

void PromptPopupWindow::paintButtons(DeviceContext dc) {
    for (int button = 0; button < buttonCount(); ++button)
        paintButton(dc, button);
}

void PromptPopupWindow::paintSeparators(DeviceContext dc) {
    dc->drawLine(0, bandTop(), width(), bandTop(), kSeparator);
    // Starts at 1 because button 0 begins at the popup's own left edge, which the outline covers.
    for (int button = 1; button < buttonCount(); ++button)
        dc->drawLine(buttonLeft(button), bandTop(), buttonLeft(button), height(), kSeparator);
}

// The clip goes before the outline is drawn, so the rounded clip does not cut into its smoothed
// edge.
void PromptPopupWindow::finishPanel(DeviceContext dc) {
    dc->clearClip();
    dc->restoreClip();
    dc->drawRoundRectSmooth(0, 0, width(), height(), kCornerDiameter, kBlack, 1);
}
