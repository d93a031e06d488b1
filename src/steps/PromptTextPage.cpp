/*
 * Lets a step's prompt text be edited in a multi-line box without touching the step until the edit
 * is applied. build copies the text into m_value and puts a box bound to that value on the page;
 * apply later writes the value back to the coefficient. PlainPromptText supplies the starting text
 * and can be called without a page.
 */
#include "PromptTextPage.h"

#include "CreateValueEditor.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBoxMultiLine.h"
#include "ZendalLayoutWindow.h"

namespace {

constexpr const wchar_t* kPromptKey = L"CoefPrompt";
constexpr const wchar_t* kEditorKey = L"MarkupEditTextId";
constexpr std::int32_t kLeft = 15;
constexpr std::int32_t kRightMargin = 40;
constexpr std::int32_t kMaxPromptLength = 100;
using NimbralOSColors::kWhite;

} // namespace

PromptTextPage::PromptTextPage() = default;
PromptTextPage::~PromptTextPage() = default;

void PromptTextPage::build(const KvTestStep& step, const KvTestStep::Page& page, std::int32_t width, std::int32_t y,
                           std::int32_t height, std::int32_t fontSize) {
    m_editor = CreateValueEditor(0, ZendalDataGuid(kEditorKey), 0, true);
    m_editor->setMultiLine(true);
    m_editor->setMaxLength(kMaxPromptLength);
    // Each build makes a fresh value from the step's current text, so edits of an earlier build
    // that were not applied are dropped.
    m_value = MakeCounted<ZendalDataUnicodeString>(PlainPromptText(step));
    // The 40 comes off the width, not the right edge: on a page 600 wide the box is 560 wide, runs
    // from 15 to 575 and leaves 25 free.
    const SmartCountedPtr<ZendalLayoutEditBoxMultiLine> box(
        new ZendalLayoutEditBoxMultiLine(ZendalDataGuid(kEditorKey), kLeft, y, width - kRightMargin, height,
                                         m_value, m_editor, ZendalDataGuid()));
    box->setBackgroundColour(kWhite);
    if (const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current())
        box->setTextStyle(osMain->newTextStyle(L"Segoe UI Semibold", fontSize, 0));
    page->addChild(box);
}

void PromptTextPage::apply(KvTestStep& step) const {
    const KvCoefficientPtr prompt = step.findCoefficient(ZendalDataGuid(kPromptKey));
    // m_value is null until build has run, so applying before that leaves the stored prompt as it
    // was instead of blanking it.
    if (prompt && m_value)
        prompt->setValueText(m_value->toWideString());
}

std::wstring PlainPromptText(const KvTestStep& step) {
    const KvCoefficientPtr prompt = step.findCoefficient(ZendalDataGuid(kPromptKey));
    if (!prompt || prompt->isUndefined())
        return {};
    return prompt->valueHolder()->toWideString();
}
