/*
 * Edits a weight in the display unit chosen by WeightFlag and hands it back in grams. setText
 * passes the stored number to formatWeight for display. valueText reads the box and converts
 * through ToGrams instead of toBaseUnit, so it has no refusal path of its own.
 */
#include "ZendalEditingWeight.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <string>

namespace {

const ZendalDataGuid kWeightFlag(L"WeightFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingWeight::ZendalEditingWeight(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingWeight::valueText() const {
    const std::wstring typed = text();
    const double value = TypedEditorRules::ReadNumber(typed);
    // The setting is looked up at each call, so the typed number is taken in the unit current at
    // that moment: 2 under WeightKG is 2000 grams. The four unit names go by position as pounds,
    // kilograms, grams and ounces, and swapping two would convert with the wrong factor.
    return m_conversion.acceptNumber(
        TypedEditorRules::ToGrams(value, TypedEditorRules::DisplayItem(kWeightFlag), L"WeightLB", L"WeightKG",
                                  L"WeightG", L"WeightOZ"));
}

void ZendalEditingWeight::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    // Reads the stored text directly, with no branch that clears the box for unset text.
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatWeight(value));
}

bool ZendalEditingWeight::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingWeight::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC1);
}

bool ZendalEditingWeight::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingWeight::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Weight");
}

std::wstring ZendalEditingWeight::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingWeight::valueError() const {
    return m_conversion.error();
}
