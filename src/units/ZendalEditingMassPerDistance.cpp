/*
 * Edits a mass per distance by undoing the distance unit first and the mass unit second. Both
 * display units are looked up when the value is read, so they must still be the ones the number
 * was typed in. Stored numbers are shown through the matching formatter without any scaling here.
 * An unset or empty stored text clears the box, and an empty value is stored as the unset mark
 * again.
 */
#include "ZendalEditingMassPerDistance.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <string>

namespace {

const ZendalDataGuid kDistanceFlag(L"DistanceFlag");
const ZendalDataGuid kMassFlag(L"MassFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingMassPerDistance::ZendalEditingMassPerDistance(const ZendalDataGuid& key)
    : ZendalEditing(key, false) {}

std::wstring ZendalEditingMassPerDistance::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    double value = TypedEditorRules::ReadNumber(typed);
    // This check guards the marker from both conversions below, either of which could turn it into
    // an ordinary-looking mass.
    if (value == TypedEditorRules::kUnsetValue)
        return m_conversion.acceptNumber(value);
    // Held per millimetre.
    const std::wstring distanceUnit = TypedEditorRules::DisplayItem(kDistanceFlag);
    // 50.8 per inch becomes 2 per millimetre, and 30 per centimetre becomes 3. The result is still
    // in the displayed mass unit until ToGrams converts it.
    if (distanceUnit == L"Distin")
        value /= 25.4;
    else if (distanceUnit == L"Distcm")
        value /= 10.0;
    return m_conversion.acceptNumber(TypedEditorRules::ToGrams(
        value, TypedEditorRules::DisplayItem(kMassFlag), L"MassLB", L"MassKG", L"MassG", L"MassOZ"));
}

void ZendalEditingMassPerDistance::setText(const std::wstring& storedText) {
    // Done ahead of the unset test so that the conversion object knows the stored text on both
    // paths.
    m_conversion.rememberStored(storedText);
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatMassPerDistance(value));
}

bool ZendalEditingMassPerDistance::acceptsCharacter(char16_t character) const {
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingMassPerDistance::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC2);
}

bool ZendalEditingMassPerDistance::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingMassPerDistance::keypadId() const {
    return ZendalDataGuid(L"Keyboard-MassPerDistance");
}

void ZendalEditingMassPerDistance::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

// The counterpart of the unset check in setText: what is written here for an empty value comes
// back as an empty box.
std::wstring ZendalEditingMassPerDistance::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingMassPerDistance::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, false},
                                          m_autoSignDone);
}

std::wstring ZendalEditingMassPerDistance::valueError() const {
    return m_conversion.error();
}
