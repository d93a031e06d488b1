#include "ZendalEditingWholeOrFormula.h"

#include "FormulaText.h"
#include "HeightModeMinusSetting.h"
#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <string>

namespace {

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingWholeOrFormula::ZendalEditingWholeOrFormula(const ZendalDataGuid& key)
    : ZendalEditing(key, false) {}

std::wstring ZendalEditingWholeOrFormula::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    return m_conversion.accept(typed);
}

void ZendalEditingWholeOrFormula::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    if (IsFormulaText(storedText)) {
        setEditText(storedText);
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatWhole(value));
}

bool ZendalEditingWholeOrFormula::acceptsCharacter(char16_t character) const {
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingWholeOrFormula::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, characterSet());
}

bool ZendalEditingWholeOrFormula::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeWhole(text);
}

ZendalDataGuid ZendalEditingWholeOrFormula::keypadId() const {
    return ZendalDataGuid(L"Keyboard-WholeOrFormula");
}

void ZendalEditingWholeOrFormula::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingWholeOrFormula::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingWholeOrFormula::valueError() const {
    return m_conversion.error();
}

std::wstring_view ZendalEditingWholeOrFormula::characterSet() const {
    if (TypedEditorRules::IsDisplayHeightMode() &&
        !HeightModeMinusSetting::minusAllowed(HeightModeMinusSetting::EditorClass::WholeOrFormula))
        return TypedEditorRules::kF4;
    return TypedEditorRules::kF3;
}
