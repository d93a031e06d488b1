/*
 * Edits a field that holds either a distance or a formula. Stored text passes through setText into
 * the box, and valueText takes it back: formulas go both ways as they are, while distances are
 * converted between the base unit and the display unit. m_conversion links the two, as it keeps
 * the stored text that a refused conversion answers with. The characters that may be typed depend
 * on the display mode and on the sign switch.
 */
#include "ZendalEditingDistanceOrFormula.h"

#include "FormulaText.h"
#include "HeightModeMinusSetting.h"
#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <optional>
#include <string>

namespace {

const ZendalDataGuid kDistanceFlag(L"DistanceFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingDistanceOrFormula::ZendalEditingDistanceOrFormula(const ZendalDataGuid& key)
    : ZendalEditing(key, false) {}

std::wstring ZendalEditingDistanceOrFormula::valueText() const {
    const std::wstring typed = text();
    // Empty text and formulas are settled first, so that only plain numbers reach the unit
    // conversion.
    if (typed.empty())
        return m_conversion.accept({});
    if (IsFormulaText(typed))
        return m_conversion.accept(typed);
    const std::optional<double> base =
        m_conversion.toBaseUnit(TypedEditorRules::ReadNumber(typed), kDistanceFlag);
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingDistanceOrFormula::setText(const std::wstring& storedText) {
    // Has to come before the early returns, so that unset fields and formulas are remembered too.
    m_conversion.rememberStored(storedText);
    // The unset mark shows as an empty box, the counterpart of storedText, which turns an empty
    // value into that mark.
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    if (IsFormulaText(storedText)) {
        setEditText(storedText);
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatDistance(value, std::wstring(), -1, true));
}

bool ZendalEditingDistanceOrFormula::acceptsCharacter(char16_t character) const {
    // The sign switch bars a typed minus even where the character set contains it; isAllowedText
    // looks at the set alone.
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingDistanceOrFormula::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, characterSet());
}

bool ZendalEditingDistanceOrFormula::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingDistanceOrFormula::keypadId() const {
    return ZendalDataGuid(L"Keyboard-DistanceOrFormula");
}

void ZendalEditingDistanceOrFormula::resetEditing() {
    ZendalEditing::resetEditing();
    // Each new round of editing starts with the automatic sign still to be given.
    m_autoSignDone = false;
}

std::wstring ZendalEditingDistanceOrFormula::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingDistanceOrFormula::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, true},
                                          m_autoSignDone);
}

std::wstring ZendalEditingDistanceOrFormula::valueError() const {
    return m_conversion.error();
}

std::wstring_view ZendalEditingDistanceOrFormula::characterSet() const {
    // The set is chosen anew on each check, so a change of mode acts from the next character on.
    // kF2 needs both conditions: height mode with the minus allowed still gives kF1.
    if (TypedEditorRules::IsDisplayHeightMode() &&
        !HeightModeMinusSetting::minusAllowed(HeightModeMinusSetting::EditorClass::DistanceOrFormula))
        return TypedEditorRules::kF2;
    return TypedEditorRules::kF1;
}
