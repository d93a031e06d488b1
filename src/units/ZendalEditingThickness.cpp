/*
 * Edits a thickness in the display unit chosen by DistanceFlag and hands back the value in the
 * base unit. setText formats the stored number for the box, and valueText reads it back through
 * toBaseUnit, with m_conversion holding the outcome. No automatic sign is involved.
 */
#include "ZendalEditingThickness.h"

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

ZendalEditingThickness::ZendalEditingThickness(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingThickness::valueText() const {
    const std::wstring typed = text();
    // Empty text has no early exit here and is read as a number like any other, so a cleared box
    // yields a number and not an empty value. Adding such an exit would change what a blank
    // thickness stores.
    const std::optional<double> base =
        m_conversion.toBaseUnit(TypedEditorRules::ReadNumber(typed), kDistanceFlag);
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingThickness::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatThickness(value, std::wstring(), -1, true));
}

bool ZendalEditingThickness::acceptsCharacter(char16_t character) const {
    // Wraps the single character in a string so that typed and whole text are checked against the
    // same set.
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingThickness::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC1);
}

bool ZendalEditingThickness::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingThickness::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Thickness");
}

std::wstring ZendalEditingThickness::valueError() const {
    return m_conversion.error();
}
