#pragma once

#include "KvTestStep.h"
#include "SmartCountedPtr.h"

#include <cstdint>

class ZendalDataUnicodeString;
class ZendalEditing;

// The multi-line box in which the comment, tell and ask steps edit their "CoefPrompt" text: built with
// the step's page, read back by the step's applyEditorValues. GUI thread only.
class PromptTextPage {
public:
    PromptTextPage();
    ~PromptTextPage();
    PromptTextPage(const PromptTextPage&) = delete;
    PromptTextPage& operator=(const PromptTextPage&) = delete;

    // The box at (15, y), as wide as the page less 40, holding a copy of the step's "CoefPrompt" text.
    void build(const KvTestStep& step, const KvTestStep::Page& page, std::int32_t width, std::int32_t y,
               std::int32_t height, std::int32_t fontSize);
    // The box's text into "CoefPrompt", when the step has one and the box was built.
    void apply(KvTestStep& step) const;

private:
    SmartCountedPtr<ZendalDataUnicodeString> m_value;
    SmartCountedPtr<ZendalEditing> m_editor;
};

// The value text of "CoefPrompt" when it is set, else empty (also without the coefficient).
std::wstring PlainPromptText(const KvTestStep& step);
