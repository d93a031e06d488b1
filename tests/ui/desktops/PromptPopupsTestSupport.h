#pragma once

#include "DesktopsTestSupport.h"

#include "GoldenImage.h"
#include "LayoutEditingHost.h"
#include "LayoutModalWindow.h"
#include "NimbralOSXPDeviceContext.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// One pointer or key event of a script, in the popup's coordinates.
struct ScriptStep {
    int kind;
    int x = 0;
    int y = 0;
    char16_t character = 0;
};

inline ScriptStep Press(int x, int y) {
    return {ZendalLayoutEvent::kLeftDown, x, y};
}
inline ScriptStep Move(int x, int y) {
    return {ZendalLayoutEvent::kPointerMove, x, y};
}
inline ScriptStep Release(int x, int y) {
    return {ZendalLayoutEvent::kLeftUp, x, y};
}
inline ScriptStep Key(char16_t character) {
    return {ZendalLayoutEvent::kCharacter, 0, 0, character};
}

// A named script on a popup the case makes, and what it should post.
template <class Popup> struct PopupScript {
    const char* name;
    std::function<SmartCountedPtr<Popup>()> popup;
    std::vector<ScriptStep> script;
    std::vector<std::wstring> posts;
};

template <class Popup> void PrintTo(const PopupScript<Popup>& c, std::ostream* out) {
    *out << c.name;
}

// The desktop fixture with helpers for the prompt popups: a script of events handed to one popup (as
// the product hands them: only what the popup accepts), the messages it posted, and the popup the
// openers put on the stack.
class PromptPopupFixture : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        const SmartCountedPtr<ZendiTextLanguagePhraseList> english(
            new ZendiTextLanguagePhraseList(L"en", L"English"));
        for (const auto& [key, text] : {std::pair{L"AskYes", L"Yes"},
                                        {L"AskNo", L"No"},
                                        {L"AskCancel", L"Cancel"},
                                        {L"AskDone", L"Done"},
                                        {L"MessageDone", L"Done"},
                                        {L"MessageCancel", L"Cancel"},
                                        {L"MessageNewBatch", L"New batch"},
                                        {L"MessageRunAnyways", L"Run anyway"},
                                        {L"BatchIncomplete", L"The batch is not complete yet."},
                                        {L"EnterSampleInfo", L"Size of the specimen"},
                                        {L"ChooseOne", L"Choose one"},
                                        {L"PasswordError", L"The name or the password is wrong."},
                                        {L"DuplicateNameError", L"This user may not sign."}})
            english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
        m_phrases.addLanguageList(english);
    }

    // What each step's handleInput answered; events the popup does not accept are skipped (false).
    static std::vector<bool> play(ZendalLayoutWindow& popup, const std::vector<ScriptStep>& script) {
        std::vector<bool> answers;
        for (const ScriptStep& step : script) {
            const ZendalLayoutEvent event = step.kind == ZendalLayoutEvent::kCharacter
                                                ? ZendalLayoutEvent(step.kind, step.character)
                                                : ZendalLayoutEvent(step.kind, step.x, step.y);
            int close = 0;
            answers.push_back(popup.acceptsPointerEvent(event) && popup.handleInput(event, &close));
        }
        return answers;
    }
    // The messages posted since the mark, without the focus and keypad notices of edit boxes.
    std::vector<std::wstring> answersSince(std::size_t mark) const {
        std::vector<std::wstring> answers;
        for (const std::wstring& posted : postedSinceMark(mark)) {
            const std::wstring id = posted.substr(0, posted.find(L'('));
            // Keypad and edit-field notices carry GUID ids.
            if (id != L"GotFocus" && id != L"LostFocus" && id.find(L'-') == std::wstring::npos)
                answers.push_back(posted);
        }
        return answers;
    }
    // The form inside the newest popup's modal frame; null when there is none of that class.
    template <class Form> Form* newestForm() {
        if (m_product.popups().size() == 0)
            return nullptr;
        auto* frame = dynamic_cast<LayoutModalWindow*>(m_product.popups().newest().get());
        if (!frame || frame->panel()->children().empty())
            return nullptr;
        return dynamic_cast<Form*>(frame->panel()->children().at(0).get());
    }
    // The popup painted on a white surface of its size, compared with its golden image.
    static std::string lookOf(ZendalLayoutWindow& popup, const std::string& golden) {
        TestSurface surface(popup.width(), popup.height());
        const ZendalLayoutWindow::DeviceContext dc(new NimbralOSXPDeviceContext(surface.surface()));
        popup.paint(dc);
        return CompareWithGolden(surface, golden);
    }

    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    // The editors draw in the catalogue's colours and post to the product's queue.
    LayoutEditingHost m_editingHost;
    ZendalInstanceSeam<EditingHost>::Scoped m_useEditingHost{&m_editingHost};
};
