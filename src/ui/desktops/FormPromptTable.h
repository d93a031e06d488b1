#pragma once

#include "OperatorPrompts.h"
#include "PromptPopupWindow.h"

#include <string>

class ComboButton;
class SimpleListManager;
class ZendalData;

// The popup of an ask step that offers the rows of a table text file by name: the prompt in the upper
// half, a cycling choice button with a type-to-filter, and cancel ("MessageCancel") and done
// ("MessageDone") buttons along the bottom. It answers "RemovePopups" and then "AskDone" or
// "AskCancel" with the chosen row's key. The table it read stays, process-wide, until the next table
// prompt is built, so that the step can look the chosen row up; a file that cannot be read shows a red
// error and leaves the table empty. GUI thread only.
class FormPromptTable : public PromptPopupWindow {
public:
    static constexpr const wchar_t* kFirstChoice = L"TableChoice1";

    // The file is a bare name in the tests folder.
    FormPromptTable(int x, int y, int width, int height, int cornerDiameter, std::wstring prompt,
                    std::wstring fileName);
    ~FormPromptTable() override;

    // Reads the file (it replaces the process-wide table) and makes the choice button or the error label.
    void build() override;
    // A left press inside, a move or left release while captured, and every character.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintContent(DeviceContext dc) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    std::wstring choice() const;
    ComboButton* choiceButton() const { return m_choiceButton; }

    // The table the last table prompt read; empty before the first.
    static const PromptTable& table();
    // Its rows as a choice list ("cId" the key, "cName" the name); null when no file was read.
    static SimpleListManager* choiceList();

protected:
    void answerButton(int button) override;

private:
    void answer(const wchar_t* event);

    std::wstring m_prompt;
    std::wstring m_fileName;
    SmartCountedPtr<ZendalData> m_choice;
    ComboButton* m_choiceButton = nullptr;
};
