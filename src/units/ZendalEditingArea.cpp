/*
 * Turns a stored area into display text and typed text back into a stored area, letting formulas
 * through unconverted both ways. setText hands the stored text to m_conversion, and valueText
 * later answers through the same object, so a refused unit can fall back on that stored text.
 * Typing is held to one fixed character set.
 */
#include "ZendalEditingArea.h"

#include "FormulaText.h"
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

ZendalEditingArea::ZendalEditingArea(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingArea::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    // Formulas have to leave before ReadNumber, which is meant for plain numbers.
    if (IsFormulaText(typed))
        return m_conversion.accept(typed);
    // The area unit follows the distance unit on display: Distcm, for example, gives AreaCM. With
    // a distance unit outside the three below, the key stays empty and is passed on that way.
    const std::wstring distanceUnit = TypedEditorRules::DisplayItem(kDistanceFlag);
    std::wstring areaUnit;
    if (distanceUnit == L"Distmm")
        areaUnit = L"AreaMM";
    else if (distanceUnit == L"Distcm")
        areaUnit = L"AreaCM";
    else if (distanceUnit == L"Distin")
        areaUnit = L"AreaInch";
    const std::optional<double> base =
        m_conversion.toBaseUnitKey(TypedEditorRules::ReadNumber(typed), areaUnit);
    // No base value means the unit could not be converted; valueError then gives the reason.
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingArea::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    if (IsFormulaText(storedText)) {
        setEditText(storedText);
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatArea(value));
}

bool ZendalEditingArea::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingArea::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kF3);
}

bool ZendalEditingArea::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingArea::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Area");
}

std::wstring ZendalEditingArea::storedText(const std::wstring& valueText) const {
    // A cleared box is stored as the unset mark instead of an empty text.
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingArea::valueError() const {
    return m_conversion.error();
}
