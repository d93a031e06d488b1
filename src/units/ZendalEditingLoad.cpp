#include "ZendalEditingLoad.h"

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

ZendalEditingLoad::ZendalEditingLoad(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingLoad::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    const std::optional<double> base =
        m_conversion.toBaseUnit(TypedEditorRules::ReadNumber(typed), kLoadFlag);
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingLoad::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    double value = TypedEditorRules::ReadNumber(storedText);
    if (m_signMode == 4)
        value = std::fabs(value);
    else if (m_signMode == 5)
        value = -std::fabs(value);
    setEditText(Formats().formatLoad(value, std::wstring(), -1, true));
}

bool ZendalEditingLoad::acceptsCharacter(char16_t character) const {
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingLoad::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, m_signMode == 3 ? TypedEditorRules::kC3 : TypedEditorRules::kC2);
}

bool ZendalEditingLoad::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingLoad::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Load");
}

void ZendalEditingLoad::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingLoad::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingLoad::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {true, false},
                                          m_autoSignDone);
}

bool ZendalEditingLoad::appliesSignMode() const {
    // The factory sets no sign mode for kind 23.
    return kind() != 23;
}

std::wstring ZendalEditingLoad::valueError() const {
    return m_conversion.error();
}
