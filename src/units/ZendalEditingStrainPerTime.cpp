#include "ZendalEditingStrainPerTime.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <optional>
#include <string>

namespace {

const ZendalDataGuid kStrainFlag(L"StrainFlag");
const ZendalDataGuid kRateFlag(L"RateFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingStrainPerTime::ZendalEditingStrainPerTime(const ZendalDataGuid& key)
    : ZendalEditing(key, false) {}

std::wstring ZendalEditingStrainPerTime::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    double value = TypedEditorRules::ReadNumber(typed);
    if (value == TypedEditorRules::kUnsetValue)
        return m_conversion.acceptNumber(value);
    // Rates are held per second.
    if (TypedEditorRules::DisplayItem(kRateFlag) == L"RateMinutes")
        value /= 60.0;
    const std::optional<double> base = m_conversion.toBaseUnit(value, kStrainFlag);
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingStrainPerTime::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatStrainPerTime(value));
}

bool ZendalEditingStrainPerTime::acceptsCharacter(char16_t character) const {
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingStrainPerTime::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC2);
}

bool ZendalEditingStrainPerTime::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingStrainPerTime::keypadId() const {
    return ZendalDataGuid(L"Keyboard-StrainPerTime");
}

void ZendalEditingStrainPerTime::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingStrainPerTime::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingStrainPerTime::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, false},
                                          m_autoSignDone);
}

std::wstring ZendalEditingStrainPerTime::valueError() const {
    return m_conversion.error();
}
