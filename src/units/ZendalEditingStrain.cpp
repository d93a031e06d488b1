/*
 * Edits a strain in the display unit chosen by StrainFlag and hands back the value in the base
 * unit. On the way in, setText remembers the stored text, reads its number and formats it for the
 * box. On the way out, valueText reads the box and converts the number, or refuses it if the
 * conversion gives nothing. Sign mode and m_autoSignDone steer the automatic sign while typing.
 */
#include "ZendalEditingStrain.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <optional>
#include <string>

namespace {

const ZendalDataGuid kStrainFlag(L"StrainFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingStrain::ZendalEditingStrain(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingStrain::valueText() const {
    const std::wstring typed = text();
    // Empty text is accepted as an empty value before any number is read, so clearing the box does
    // not count as typing 0; storedText later turns it into the unset text.
    if (typed.empty())
        return m_conversion.accept({});
    const std::optional<double> base =
        m_conversion.toBaseUnit(TypedEditorRules::ReadNumber(typed), kStrainFlag);
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingStrain::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    // Unset or empty text has no branch of its own here: what the box then shows depends on
    // ReadNumber and formatStrain.
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatStrain(value, std::wstring(), -1));
}

// A minus gets no separate test against signAllowed, so whether it may be typed depends on kC1
// alone.
bool ZendalEditingStrain::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingStrain::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC1);
}

bool ZendalEditingStrain::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingStrain::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Strain");
}

void ZendalEditingStrain::resetEditing() {
    ZendalEditing::resetEditing();
    // Without this, the next character would be handled as if the automatic sign had already been
    // dealt with.
    m_autoSignDone = false;
}

std::wstring ZendalEditingStrain::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingStrain::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, false},
                                          m_autoSignDone);
}

std::wstring ZendalEditingStrain::valueError() const {
    return m_conversion.error();
}
