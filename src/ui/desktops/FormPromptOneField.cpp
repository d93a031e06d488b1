/*
 * Asks for a single value with a typed editor and reports it in an event. build() makes one value
 * object that the edit box works on and editedText() reads, so both answers carry what the box
 * holds at that moment. Enter and the right button meet in confirm(); the left button runs the
 * cancel path in answerButton(). The keypad posts the answer through a callback, without the steps
 * of confirm().
 */
#include "FormPromptOneField.h"

#include "CreateValueEditor.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "ShellPrograms.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutEditBox.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace {

// The editor kind for which build() also opens the on-screen keyboard.
constexpr int kGeneralTextKind = 0;
using NimbralOSColors::kBlack;

} // namespace

FormPromptOneField::FormPromptOneField(int x, int y, int width, int height, int cornerDiameter,
                                       std::wstring promptKey, std::wstring promptText,
                                       std::wstring secondText, std::wstring initialValue, int editorKind,
                                       int editChars, std::wstring confirmKey, std::wstring cancelKey,
                                       std::wstring answerEvent, std::wstring cancelEvent)
    : PromptPopupWindow(x, y, width, height, cornerDiameter, {std::move(cancelKey), std::move(confirmKey)}),
      m_promptKey(std::move(promptKey)), m_promptText(std::move(promptText)),
      m_secondText(std::move(secondText)), m_initialValue(std::move(initialValue)), m_editorKind(editorKind),
      m_editChars(editChars), m_answerEvent(std::move(answerEvent)), m_cancelEvent(std::move(cancelEvent)) {}

FormPromptOneField::~FormPromptOneField() = default;

void FormPromptOneField::build() {
    const ZendalDataGuid id(kFieldId);
    m_editor = CreateValueEditor(m_editorKind, id, 0, true);
    // Shared by the edit box and this popup. It is created before the editor check, so it exists
    // even when the next step throws.
    m_editedValue = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(m_initialValue));
    if (!m_editor)
        ThrowNullCountedPointer("operator->() NULL PTR", __LINE__, typeid(ZendalEditing).name());
    m_editor->setMaxLength(m_editChars);
    // The box is centred and keeps at least 10 pixels on each side. In a popup 400 wide, a box of
    // 200 starts at (400 - 200) / 2 = 100; one limited to 380 starts at 10.
    const int boxWidth = std::min(width() - 20, EditBoxWidthForChars(m_editChars, kBoxHeight));
    const Window box(new ZendalLayoutEditBox(id, (width() - boxWidth) / 2, height() / 2 - 20, boxWidth,
                                             kBoxHeight, m_editedValue, m_editor, ZendalDataGuid(), false));
    StyleField(*box);
    addChild(box);
    focusFirst();
    if (m_editorKind == kGeneralTextKind)
        ShowOnScreenKeyboard();
}

bool FormPromptOneField::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    if (event.kind() == ZendalLayoutEvent::kCharacter)
        return event.character() == 13;
    return acceptsPointer(event);
}

// Before build() there is no value object yet, so the initial value stands in for it.
std::wstring FormPromptOneField::editedText() const {
    return m_editedValue ? m_editedValue->toWideString() : m_initialValue;
}

// Focus goes first, so the text is read after the box has lost it. The popup must still exist
// after "RemovePopups" is posted, because the next line reads its members; the message may only be
// queued there, not carried out.
void FormPromptOneField::confirm() {
    PlayButtonPressSound();
    clearFocusInTree();
    PostAnswer(L"RemovePopups");
    PostAnswer(m_answerEvent, editedText());
    CloseOnScreenKeyboard();
}

bool FormPromptOneField::handleInput(ZendalLayoutEvent event, int*) {
    // Enter is caught before the button handling, so it confirms whichever control has the focus.
    if (event.kind() == ZendalLayoutEvent::kCharacter && event.character() == 13) {
        confirm();
        return false;
    }
    return handleButtonInput(event, false);
}

void FormPromptOneField::answerButton(int button) {
    // confirm() plays its own sound, so this branch leaves before the one below; otherwise it
    // would sound twice.
    if (button == kRightButton) {
        confirm();
        return;
    }
    PlayButtonPressSound();
    PostAnswer(L"RemovePopups");
    // An empty event name means the opener wants no notice of a cancel. When there is one, it also
    // carries the edited text.
    if (!m_cancelEvent.empty())
        PostAnswer(m_cancelEvent, editedText());
    CloseOnScreenKeyboard();
}

int FormPromptOneField::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                    std::wstring text2, std::wstring text3, std::wstring text4,
                                    std::wstring text5) {
    // The callback reads the text when it runs, not when it is handed over, so it sees what the
    // box holds by then.
    return handleKeypadEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                             std::move(text4), std::move(text5),
                             [this] { PostAnswer(m_answerEvent, editedText()); });
}

void FormPromptOneField::paintContent(DeviceContext dc) {
    paintPanel(dc);
    paintButtons(dc);
    // The phrase is looked up at each paint and only when no literal text was given, so a literal
    // prompt needs no valid phrase key.
    const std::wstring prompt = m_promptText.empty()
                                    ? ZendiTextManager::instance().phraseText(ZendalDataGuid(m_promptKey))
                                    : m_promptText;
    dc->drawTextWrapped(10, 10, width() - 20, height() / 2 - 10, kBlack, prompt, Style(32), false);
    paintSeparators(dc);
    finishPanel(dc);
}
