/*
 * Edits a value that is either a load number or a formula, turning box text into value text and
 * stored text back into box text. A formula passes through unchanged in both directions, while a
 * number is converted from the LoadFlag unit on the way in and formatted on the way out. The
 * conversion object is shared by both directions and supplies the error text. The sign mode shapes
 * what is shown and also goes into the automatic sign step.
 */
#include "ZendalEditingLoadOrFormula.h"

#include "FormulaText.h"
#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

const ZendalDataGuid kLoadFlag(L"LoadFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingLoadOrFormula::ZendalEditingLoadOrFormula(const ZendalDataGuid& key)
    : ZendalEditing(key, false) {}

std::wstring ZendalEditingLoadOrFormula::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    // The formula test has to come before ReadNumber, since a formula must be kept as text and not
    // read as a number.
    if (IsFormulaText(typed))
        return m_conversion.accept(typed);
    const std::optional<double> base =
        m_conversion.toBaseUnit(TypedEditorRules::ReadNumber(typed), kLoadFlag);
    // No base value means the unit conversion gave no result, so the input is refused instead of
    // being stored unconverted.
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingLoadOrFormula::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    if (IsFormulaText(storedText)) {
        setEditText(storedText);
        return;
    }
    double value = TypedEditorRules::ReadNumber(storedText);
    // The sign is forced on the shown number only. With a stored -5, mode 4 formats 5; with a
    // stored 5, mode 5 formats -5.
    if (m_signMode == 4)
        value = std::fabs(value);
    else if (m_signMode == 5)
        value = -std::fabs(value);
    setEditText(Formats().formatLoad(value, std::wstring(), -1, true));
}

bool ZendalEditingLoadOrFormula::acceptsCharacter(char16_t character) const {
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingLoadOrFormula::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kF1);
}

bool ZendalEditingLoadOrFormula::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingLoadOrFormula::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Load");
}

// Clearing m_autoSignDone lets the automatic sign step start afresh for the next edit.
void ZendalEditingLoadOrFormula::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingLoadOrFormula::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingLoadOrFormula::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {true, true}, m_autoSignDone);
}

bool ZendalEditingLoadOrFormula::appliesSignMode() const {
    // The factory sets no sign mode for kind 23.
    return kind() != 23;
}

std::wstring ZendalEditingLoadOrFormula::valueError() const {
    return m_conversion.error();
}
