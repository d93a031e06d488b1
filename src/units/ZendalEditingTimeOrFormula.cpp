/*
 * Edits a field that holds either a time or a formula. IsFormulaText makes the choice in both
 * directions: a formula passes through as written, while a time is formatted from seconds by
 * setText and parsed back to seconds by valueText. Empty and unset text are dealt with before that
 * choice.
 */
#include "ZendalEditingTimeOrFormula.h"

#include "FormulaText.h"
#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <string>

namespace {

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingTimeOrFormula::ZendalEditingTimeOrFormula(const ZendalDataGuid& key)
    : ZendalEditing(key, false) {}

std::wstring ZendalEditingTimeOrFormula::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    // Has to come before the parse, which would otherwise read the formula as a time and lose its
    // text.
    if (IsFormulaText(typed))
        return m_conversion.accept(typed);
    return m_conversion.acceptNumber(ParseTimeText(typed));
}

void ZendalEditingTimeOrFormula::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    // Three cases in order: unset text empties the box, a formula is shown as stored, and what
    // remains is read as seconds, so 90 reaches formatTime as a number.
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    if (IsFormulaText(storedText)) {
        setEditText(storedText);
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatTime(value));
}

bool ZendalEditingTimeOrFormula::acceptsCharacter(char16_t character) const {
    // The sign rule also holds while a formula is being typed, since a single character does not
    // tell which kind of text it will belong to.
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingTimeOrFormula::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kF5);
}

bool ZendalEditingTimeOrFormula::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeTime(text);
}

ZendalDataGuid ZendalEditingTimeOrFormula::keypadId() const {
    return ZendalDataGuid(L"Keyboard-TimeOrFormula");
}

std::wstring ZendalEditingTimeOrFormula::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingTimeOrFormula::valueError() const {
    return m_conversion.error();
}
