/*
 * Edits a time that is stored as a number of seconds but shown and typed in clock form. setText
 * turns the seconds into clock text with formatTime, and valueText turns the typed text back with
 * ParseTimeText. No display unit takes part, so there is no refusal for a failed unit conversion.
 */
#include "ZendalEditingTime.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <string>

namespace {

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingTime::ZendalEditingTime(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingTime::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    // The parts are summed into seconds: 1:30 gives 90, and 1:02:03 gives 3600 + 120 + 3 = 3723.
    return m_conversion.acceptNumber(ParseTimeText(typed));
}

void ZendalEditingTime::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    // Stored text is a plain count of seconds, so it is read with ReadNumber and not with the
    // parser for typed times.
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatTime(value));
}

bool ZendalEditingTime::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingTime::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC8);
}

bool ZendalEditingTime::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeTime(text);
}

ZendalDataGuid ZendalEditingTime::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Time");
}

std::wstring ZendalEditingTime::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingTime::valueError() const {
    return m_conversion.error();
}
