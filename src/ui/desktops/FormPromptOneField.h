#pragma once

#include "PromptPopupWindow.h"

#include <string>

class ZendalData;
class ZendalEditing;

// The popup that asks for one value: the prompt at the top, one edit box whose typed editor follows the
// field kind, and two buttons along the bottom: cancel on the left, confirm on the right. The release
// decides: confirm (or Enter) posts "RemovePopups" and then the answer event with the edited text;
// cancel posts "RemovePopups" and, when there is one, the cancel event. The keypad's enter posts the
// answer alone. The value is not checked here: the editor limits what can be typed. GUI thread only.
class FormPromptOneField : public PromptPopupWindow {
public:
    static constexpr int kLeftButton = 0;
    static constexpr int kRightButton = 1;

    // The prompt text, when not empty, is shown as it stands instead of the prompt phrase.
    FormPromptOneField(int x, int y, int width, int height, int cornerDiameter, std::wstring promptKey,
                       std::wstring promptText, std::wstring secondText, std::wstring initialValue,
                       int editorKind, int editChars, std::wstring confirmKey, std::wstring cancelKey,
                       std::wstring answerEvent, std::wstring cancelEvent);
    ~FormPromptOneField() override;

    // The edit box; an editor kind without an editor throws BaseException "operator->() NULL PTR".
    void build() override;
    // A left press inside, a move or left release while captured, and Enter.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintContent(DeviceContext dc) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    const SmartCountedPtr<ZendalData>& editedValue() const { return m_editedValue; }
    const SmartCountedPtr<ZendalEditing>& editor() const { return m_editor; }
    const std::wstring& secondText() const { return m_secondText; }
    const std::wstring& promptText() const { return m_promptText; }

protected:
    void answerButton(int button) override;

private:
    void confirm();
    std::wstring editedText() const;

    std::wstring m_promptKey;
    std::wstring m_promptText;
    std::wstring m_secondText;
    std::wstring m_initialValue;
    int m_editorKind;
    int m_editChars;
    std::wstring m_answerEvent;
    std::wstring m_cancelEvent;
    SmartCountedPtr<ZendalData> m_editedValue;
    SmartCountedPtr<ZendalEditing> m_editor;
};
