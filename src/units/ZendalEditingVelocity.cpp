/*
 * Edits a velocity or a formula. A formula goes into the box and back out unchanged; a number is
 * converted from the display units for distance and time to the stored rate per minute. setText
 * leaves the display units to formatRate, while valueText applies them itself, first distance and
 * then time.
 */
#include "ZendalEditingVelocity.h"

#include "FormulaText.h"
#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <optional>
#include <string>

namespace {

const ZendalDataGuid kDistanceFlag(L"DistanceFlag");
const ZendalDataGuid kRateFlag(L"RateFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingVelocity::ZendalEditingVelocity(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingVelocity::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    if (IsFormulaText(typed))
        return m_conversion.accept(typed);
    double value = TypedEditorRules::ReadNumber(typed);
    // Keeps the unset marker out of both conversions, since a scaled marker would no longer
    // compare equal to kUnsetValue.
    if (value == TypedEditorRules::kUnsetValue)
        return m_conversion.acceptNumber(value);
    const std::optional<double> base = m_conversion.toBaseUnit(value, kDistanceFlag);
    if (!base)
        return m_conversion.refused();
    // Velocities are held per minute.
    value = *base;
    // Only a display per second needs scaling: 2 mm per second becomes 120 mm per minute. With
    // another setting the number is taken as per minute already. The per-time editors scale the
    // other way, because they store per second.
    if (TypedEditorRules::DisplayItem(kRateFlag) == L"RateSeconds")
        value *= 60.0;
    return m_conversion.acceptNumber(value);
}

void ZendalEditingVelocity::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    // Tested before ReadNumber so that a stored formula is shown as text and not read as a number.
    if (IsFormulaText(storedText)) {
        setEditText(storedText);
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatRate(value));
}

bool ZendalEditingVelocity::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingVelocity::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kF3);
}

ZendalDataGuid ZendalEditingVelocity::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Velocity");
}

std::wstring ZendalEditingVelocity::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingVelocity::valueError() const {
    return m_conversion.error();
}
