/*
 * Turns typed work into a base-unit value and a stored value back into typed text. setText hands
 * the stored text to m_conversion and shows the formatted number; valueText later sends the typed
 * number through the same object, whose error valueError reports. Typed characters pass a sign
 * check and one allowed set.
 */
#include "ZendalEditingWork.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <optional>
#include <string>

namespace {

const ZendalDataGuid kWorkFlag(L"WorkFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingWork::ZendalEditingWork(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingWork::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    // An empty optional means that the number has no base value, and the refusal is returned
    // instead.
    const std::optional<double> base =
        m_conversion.toBaseUnit(TypedEditorRules::ReadNumber(typed), kWorkFlag);
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingWork::setText(const std::wstring& storedText) {
    // The text as stored is handed over before the field shows its formatted number, which may
    // read differently.
    m_conversion.rememberStored(storedText);
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatWork(value));
}

bool ZendalEditingWork::acceptsCharacter(char16_t character) const {
    // Only single characters meet the sign check; isAllowedText tests a text against kC1 alone.
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingWork::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC1);
}

bool ZendalEditingWork::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingWork::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Work");
}

std::wstring ZendalEditingWork::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingWork::valueError() const {
    return m_conversion.error();
}
