#pragma once

#include "OperatorPrompts.h"

// The ask and sample steps' popups as the desktop's Show functions open them. GUI thread only.
class DesktopOperatorPrompts : public OperatorPrompts {
public:
    void showAskPromptOneField(const AskPromptField& field) override;
    void showAskLogin(const AskPromptField& field) override;
    void showAskYesNo(const AskPromptField& field) override;
    void showAskYesNoCancel(const AskPromptField& field) override;
    void showAskTablePrompt(const std::wstring& prompt, const std::wstring& fileName) override;
    // The table of the last table prompt.
    const PromptTable& askTable() const override;
    void showAskImagePrompt(const std::wstring& picture) override;
    void showSamplePrompt(const std::wstring& titlePhrase, const std::vector<std::wstring>& labels,
                          const std::vector<std::int32_t>& textTypes,
                          const std::vector<std::wstring>& commandKeys) override;
};
