/*
 * Edits a load rate whose typed number depends on both the load unit and the rate unit. The time
 * part is reduced to seconds first, then the load part is converted, and a failed load conversion
 * refuses the value. In the other direction the stored number goes straight to the rate formatter,
 * which gets no unit from here. An empty box yields an empty value, which storedText replaces with
 * the unset mark.
 */
#include "ZendalEditingLoadPerTime.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <optional>
#include <string>

namespace {

const ZendalDataGuid kLoadFlag(L"LoadFlag");
const ZendalDataGuid kRateFlag(L"RateFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingLoadPerTime::ZendalEditingLoadPerTime(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingLoadPerTime::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    double value = TypedEditorRules::ReadNumber(typed);
    // Returned before any scaling, because a divided marker would no longer be recognised as unset
    // and would pass for a real rate.
    if (value == TypedEditorRules::kUnsetValue)
        return m_conversion.acceptNumber(value);
    // Rates are held per second.
    if (TypedEditorRules::DisplayItem(kRateFlag) == L"RateMinutes")
        value /= 60.0;
    // By now the value is per second: 120 typed per minute arrives here as 2. Only the load unit
    // is left to convert, and no result means refusal.
    const std::optional<double> base = m_conversion.toBaseUnit(value, kLoadFlag);
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingLoadPerTime::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatLoadPerTime(value));
}

// The sign rule is checked apart from the character set, so a minus can be barred while kC2 stays
// the same for every other key.
bool ZendalEditingLoadPerTime::acceptsCharacter(char16_t character) const {
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingLoadPerTime::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC2);
}

bool ZendalEditingLoadPerTime::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingLoadPerTime::keypadId() const {
    return ZendalDataGuid(L"Keyboard-LoadPerTime");
}

// The base reset is followed by clearing the flag that textForCharacter hands to AutoSignText, so
// a finished automatic sign does not carry over into the next edit.
void ZendalEditingLoadPerTime::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingLoadPerTime::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingLoadPerTime::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, false},
                                          m_autoSignDone);
}

std::wstring ZendalEditingLoadPerTime::valueError() const {
    return m_conversion.error();
}
