/*
 * Fills in what EnabledFirstListPage leaves to its pages for the warning messages: the prompt, the
 * record field that holds the switch, and the column titles.
 */
#pragma once

#include "QuorbitWarningMessage.h"
#include "QuorbitWarningMessageManager.h"
#include "SettingsListPage.h"

// The warning messages, each with its "Yes" / "No" switch, which a click toggles. GUI thread only.
class QuorbitFormMessage : public EnabledFirstListPage<QuorbitWarningMessage, QuorbitWarningMessageManager> {
public:
    QuorbitFormMessage() = default;
    QuorbitFormMessage(int x, int y, int width, int height, std::wstring name)
        : EnabledFirstListPage(x, y, width, height, std::move(name)) {}

    std::wstring promptKey() override { return L"MessagesSettings"; }
    const wchar_t* flagField() override { return L"MessageEnabled"; }
    Window createInstance() override { return Window(new QuorbitFormMessage); }
    // Column 0 takes its title from the phrase table, every other column the fixed text "Message".
    std::wstring columnHeader(int column) override {
        return column == 0 ? ZendiTextManager::instance().phraseText(ZendalDataGuid(L"NameEnabled"))
                           : L"Message";
    }
};
