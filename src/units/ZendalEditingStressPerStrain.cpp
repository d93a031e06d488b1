/*
 * Edits a modulus, a stress divided by a strain, and converts it with the stress unit alone.
 * setText clears the box for unset text and otherwise shows the formatted number; valueText reads
 * the box, converts it to the base unit and accepts or refuses the result. A minus may be typed
 * only where the field allows a sign. The automatic sign depends on m_signMode and on a flag that
 * resetEditing clears.
 */
#include "ZendalEditingStressPerStrain.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <optional>
#include <string>

namespace {

// The stress flag serves here because strain is a ratio without a dimension, so it adds no unit of
// its own to convert.
const ZendalDataGuid kStressFlag(L"StressFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingStressPerStrain::ZendalEditingStressPerStrain(const ZendalDataGuid& key)
    : ZendalEditing(key, false) {}

std::wstring ZendalEditingStressPerStrain::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    const std::optional<double> base =
        m_conversion.toBaseUnit(TypedEditorRules::ReadNumber(typed), kStressFlag);
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingStressPerStrain::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    // Together with storedText this keeps an unset field stable: an empty box is stored as the
    // unset text, and loading that text empties the box again.
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatStressPerStrain(value));
}

bool ZendalEditingStressPerStrain::acceptsCharacter(char16_t character) const {
    // This test comes before the set is consulted, so a minus is turned down on an unsigned field
    // even if kC2 contains it.
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

// Checks a whole text against the set but not against signAllowed, so a caller passing longer text
// gets no answer about the sign.
bool ZendalEditingStressPerStrain::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC2);
}

bool ZendalEditingStressPerStrain::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingStressPerStrain::keypadId() const {
    return ZendalDataGuid(L"Keyboard-StressPerStrain");
}

void ZendalEditingStressPerStrain::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingStressPerStrain::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

// Works in a const method because m_autoSignDone is handed over as separate editing state, not as
// part of the value.
std::wstring ZendalEditingStressPerStrain::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, false},
                                          m_autoSignDone);
}

std::wstring ZendalEditingStressPerStrain::valueError() const {
    return m_conversion.error();
}
