/*
 * Edits a mass rate, reducing the typed number to a per-second figure and then to grams. The unset
 * value bypasses both steps and is kept as it is. Stored numbers are handed to the formatter
 * unscaled, so the units shown are the formatter's concern. The sign state lives for one edit:
 * textForCharacter passes it on and resetEditing clears it.
 */
#include "ZendalEditingMassPerTime.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <string>

namespace {

const ZendalDataGuid kMassFlag(L"MassFlag");
const ZendalDataGuid kRateFlag(L"RateFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingMassPerTime::ZendalEditingMassPerTime(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingMassPerTime::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    double value = TypedEditorRules::ReadNumber(typed);
    // The early return keeps the marker exact; divided by 60 it would no longer match kUnsetValue.
    if (value == TypedEditorRules::kUnsetValue)
        return m_conversion.acceptNumber(value);
    // Rates are held per second.
    if (TypedEditorRules::DisplayItem(kRateFlag) == L"RateMinutes")
        value /= 60.0;
    // Only the mass unit remains at this point. For example, 90 kg per minute reaches ToGrams as
    // 1.5 with MassKG and is kept as 1500 grams per second.
    return m_conversion.acceptNumber(TypedEditorRules::ToGrams(
        value, TypedEditorRules::DisplayItem(kMassFlag), L"MassLB", L"MassKG", L"MassG", L"MassOZ"));
}

void ZendalEditingMassPerTime::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatMassPerTime(value));
}

// A minus is refused here whenever signs are barred, before the character set is asked;
// isAllowedText itself knows nothing of signAllowed.
bool ZendalEditingMassPerTime::acceptsCharacter(char16_t character) const {
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingMassPerTime::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC2);
}

bool ZendalEditingMassPerTime::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingMassPerTime::keypadId() const {
    return ZendalDataGuid(L"Keyboard-MassPerTime");
}

void ZendalEditingMassPerTime::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingMassPerTime::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingMassPerTime::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, false},
                                          m_autoSignDone);
}

std::wstring ZendalEditingMassPerTime::valueError() const {
    return m_conversion.error();
}
