/*
 * Edits a distance shown with the high-resolution format. setText remembers the stored text and
 * formats its number for display; valueText reads the typed number and converts it from the
 * display unit back to the base unit. Both work through m_conversion, which lets a refused
 * conversion answer with the remembered text.
 */
#include "ZendalEditingHighResLinear.h"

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

ZendalEditingHighResLinear::ZendalEditingHighResLinear(const ZendalDataGuid& key)
    : ZendalEditing(key, false) {}

std::wstring ZendalEditingHighResLinear::valueText() const {
    const std::wstring typed = text();
    // Empty text gets no branch of its own: it goes through ReadNumber like any other input and is
    // stored as a number, not as unset.
    const std::optional<double> base =
        m_conversion.toBaseUnit(TypedEditorRules::ReadNumber(typed), kDistanceFlag);
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingHighResLinear::setText(const std::wstring& storedText) {
    // Remembered before formatting, because the display text may be rounded and could not restore
    // the stored value.
    m_conversion.rememberStored(storedText);
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatHighResDistance(value));
}

bool ZendalEditingHighResLinear::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingHighResLinear::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC1);
}

bool ZendalEditingHighResLinear::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingHighResLinear::keypadId() const {
    return ZendalDataGuid(L"FFF93027-3546-4588-9A9E-DFFF206C6670");
}

std::wstring ZendalEditingHighResLinear::valueError() const {
    return m_conversion.error();
}
