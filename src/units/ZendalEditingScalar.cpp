/*
 * Edits a plain number that has no unit, or a text led by a percent sign that is kept as it
 * stands. setText and valueText test for that sign in the same way, so such a text goes into the
 * box and comes back unchanged. Other text is read as a number, and formatScalar shows it.
 */
#include "ZendalEditingScalar.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <string>

namespace {

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingScalar::ZendalEditingScalar(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingScalar::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    // The empty test above has to come first, since front() on an empty string is undefined. The
    // sign counts only in first place: "%5" is accepted as typed, while "5%" goes on to
    // ReadNumber.
    if (typed.front() == L'%')
        return m_conversion.accept(typed);
    return m_conversion.acceptNumber(TypedEditorRules::ReadNumber(typed));
}

void ZendalEditingScalar::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    // Checks for empty text before front() for the same reason; an empty stored text goes to
    // ReadNumber and the formatter.
    if (!storedText.empty() && storedText.front() == L'%') {
        setEditText(storedText);
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatScalar(value));
}

bool ZendalEditingScalar::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingScalar::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC7);
}

bool ZendalEditingScalar::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingScalar::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Scalar");
}

std::wstring ZendalEditingScalar::storedText(const std::wstring& valueText) const {
    // An emptied box has an empty value, which is written out as the unset text so that the stored
    // field is not left blank.
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingScalar::valueError() const {
    return m_conversion.error();
}
