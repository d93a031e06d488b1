/*
 * Forwards each call of the OperatorPrompts interface to one free Show function, with the
 * arguments unchanged. The class keeps no state, so instances are interchangeable.
 */
#include "DesktopOperatorPrompts.h"

#include "FormPromptTable.h"
#include "PopupOpeners.h"

void DesktopOperatorPrompts::showAskPromptOneField(const AskPromptField& field) {
    ShowAskPromptOneField(field);
}

void DesktopOperatorPrompts::showAskLogin(const AskPromptField& field) {
    ShowAskLogin(field);
}

void DesktopOperatorPrompts::showAskYesNo(const AskPromptField& field) {
    ShowAskYesNo(field);
}

void DesktopOperatorPrompts::showAskYesNoCancel(const AskPromptField& field) {
    ShowAskYesNoCancel(field);
}

void DesktopOperatorPrompts::showAskTablePrompt(const std::wstring& prompt, const std::wstring& fileName) {
    ShowAskTablePrompt(prompt, fileName);
}

// The table is read from FormPromptTable and not from a member, so it follows the latest table
// prompt, whichever instance opened it. Callers get a reference and should copy what they need
// beyond the next table prompt.
const PromptTable& DesktopOperatorPrompts::askTable() const {
    return FormPromptTable::table();
}

void DesktopOperatorPrompts::showAskImagePrompt(const std::wstring& picture) {
    ShowAskImagePrompt(picture);
}

void DesktopOperatorPrompts::showSamplePrompt(const std::wstring& titlePhrase,
                                              const std::vector<std::wstring>& labels,
                                              const std::vector<std::int32_t>& textTypes,
                                              const std::vector<std::wstring>& commandKeys) {
    ShowSamplePrompt(titlePhrase, labels, textTypes, commandKeys);
}
