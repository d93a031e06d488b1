#include "ZendalEditingStressPerTime.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <optional>
#include <string>

namespace {

const ZendalDataGuid kStressFlag(L"StressFlag");
const ZendalDataGuid kRateFlag(L"RateFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingStressPerTime::ZendalEditingStressPerTime(const ZendalDataGuid& key)
    : ZendalEditing(key, false) {}

std::wstring ZendalEditingStressPerTime::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    double value = TypedEditorRules::ReadNumber(typed);
    if (value == TypedEditorRules::kUnsetValue)
        return m_conversion.acceptNumber(value);
    // Rates are held per second.
    if (TypedEditorRules::DisplayItem(kRateFlag) == L"RateMinutes")
        value /= 60.0;
    const std::optional<double> base = m_conversion.toBaseUnit(value, kStressFlag);
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingStressPerTime::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatStressPerTime(value));
}

bool ZendalEditingStressPerTime::acceptsCharacter(char16_t character) const {
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingStressPerTime::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC2);
}

bool ZendalEditingStressPerTime::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingStressPerTime::keypadId() const {
    return ZendalDataGuid(L"Keyboard-StressPerTime");
}

void ZendalEditingStressPerTime::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingStressPerTime::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingStressPerTime::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, false},
                                          m_autoSignDone);
}

std::wstring ZendalEditingStressPerTime::valueError() const {
    return m_conversion.error();
}
