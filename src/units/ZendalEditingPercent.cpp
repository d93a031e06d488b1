/*
 * Edits a percentage without any unit conversion: the typed number itself is the value, so 25
 * stays 25 and does not become 0.25. Both directions go through ReadNumber, with the percent
 * formatter used for display. Normalising has its own rule here instead of the one for plain
 * numbers.
 */
#include "ZendalEditingPercent.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <string>

namespace {

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingPercent::ZendalEditingPercent(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingPercent::valueText() const {
    const std::wstring typed = text();
    // An empty box gives an empty value; without this test the empty text would be passed to
    // ReadNumber as if it were a number.
    if (typed.empty())
        return m_conversion.accept({});
    return m_conversion.acceptNumber(TypedEditorRules::ReadNumber(typed));
}

void ZendalEditingPercent::setText(const std::wstring& storedText) {
    // The conversion object is given the stored text before the box is filled with its formatted
    // form, which may read differently.
    m_conversion.rememberStored(storedText);
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatPercent(value));
}

bool ZendalEditingPercent::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingPercent::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC5);
}

bool ZendalEditingPercent::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizePercent(text);
}

ZendalDataGuid ZendalEditingPercent::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Percent");
}

std::wstring ZendalEditingPercent::valueError() const {
    return m_conversion.error();
}
