/*
 * Edits a plain mass, converting the typed number to grams from the unit named by MassFlag. An
 * empty box is settled before any number is read and ends up stored as the unset mark. Showing a
 * value takes the shortest route: the stored text is read as a number and formatted.
 */
#include "ZendalEditingMass.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <string>

namespace {

const ZendalDataGuid kMassFlag(L"MassFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingMass::ZendalEditingMass(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingMass::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    // The display unit is looked up at each call, so the number is read in the unit in force at
    // that moment, not the one in force when the box was filled.
    const double value = TypedEditorRules::ReadNumber(typed);
    return m_conversion.acceptNumber(TypedEditorRules::ToGrams(
        value, TypedEditorRules::DisplayItem(kMassFlag), L"MassLB", L"MassKG", L"MassG", L"MassOZ"));
}

void ZendalEditingMass::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatMass(value));
}

// There is no separate sign test here; the kC1 set alone decides which keys get through.
bool ZendalEditingMass::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingMass::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC1);
}

bool ZendalEditingMass::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingMass::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Mass");
}

std::wstring ZendalEditingMass::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingMass::valueError() const {
    return m_conversion.error();
}
