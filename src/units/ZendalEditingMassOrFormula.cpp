/*
 * Edits a mass or a formula in one box. Text recognised as a formula is carried over unchanged
 * both when typed and when shown; other non-empty text is treated as a number and converted to
 * grams on the way in. The permitted characters are not fixed, because they depend on the display
 * mode and on a minus setting for this kind of editor. That choice applies to single keys and
 * whole texts alike, since both checks end in characterSet.
 */
#include "ZendalEditingMassOrFormula.h"

#include "FormulaText.h"
#include "HeightModeMinusSetting.h"
#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <string>

namespace {

const ZendalDataGuid kMassFlag(L"MassFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingMassOrFormula::ZendalEditingMassOrFormula(const ZendalDataGuid& key)
    : ZendalEditing(key, false) {}

std::wstring ZendalEditingMassOrFormula::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    // Formulas leave before ReadNumber and ToGrams, so no unit factor is applied to them.
    if (IsFormulaText(typed))
        return m_conversion.accept(typed);
    const double value = TypedEditorRules::ReadNumber(typed);
    return m_conversion.acceptNumber(TypedEditorRules::ToGrams(
        value, TypedEditorRules::DisplayItem(kMassFlag), L"MassLB", L"MassKG", L"MassG", L"MassOZ"));
}

void ZendalEditingMassOrFormula::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    // The unset mark is caught ahead of the formula and number branches, so it appears as an empty
    // box and is not formatted as a mass.
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    if (IsFormulaText(storedText)) {
        setEditText(storedText);
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatMass(value));
}

// The minus key has to pass two gates: signAllowed here and the set picked by characterSet. Whole
// texts given to isAllowedText meet only the second.
bool ZendalEditingMassOrFormula::acceptsCharacter(char16_t character) const {
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingMassOrFormula::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, characterSet());
}

bool ZendalEditingMassOrFormula::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingMassOrFormula::keypadId() const {
    return ZendalDataGuid(L"Keyboard-MassOrFormula");
}

void ZendalEditingMassOrFormula::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingMassOrFormula::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingMassOrFormula::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, false},
                                          m_autoSignDone);
}

std::wstring ZendalEditingMassOrFormula::valueError() const {
    return m_conversion.error();
}

// kF4 is used only when height mode is on and the setting refuses the minus; either condition
// alone leaves kF3. The choice is made anew on each call, so nothing has to be refreshed when the
// mode changes.
std::wstring_view ZendalEditingMassOrFormula::characterSet() const {
    if (TypedEditorRules::IsDisplayHeightMode() &&
        !HeightModeMinusSetting::minusAllowed(HeightModeMinusSetting::EditorClass::MassOrFormula))
        return TypedEditorRules::kF4;
    return TypedEditorRules::kF3;
}
