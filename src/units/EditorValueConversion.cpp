/*
 * Keeps the last stored text, the text to hand back and an error message for an editor's value
 * conversion. Call rememberStored first, since refused falls back on that text.
 */
#include "EditorValueConversion.h"

#include "MainLog.h"
#include "TypedEditorRules.h"
#include "UnitsTable.h"

#include <utility>

void EditorValueConversion::rememberStored(const std::wstring& storedText) {
    m_storedText = storedText;
    m_error.clear();
}

std::wstring EditorValueConversion::accept(std::wstring valueText) const {
    m_error.clear();
    m_valueTextBuffer = std::move(valueText);
    return m_valueTextBuffer;
}

std::wstring EditorValueConversion::acceptNumber(double value) const {
    return accept(TypedEditorRules::StoredNumberText(value));
}

std::optional<double> EditorValueConversion::toBaseUnit(double value, const ZendalDataGuid& unitItem) const {
    return toBaseUnitKey(value, TypedEditorRules::DisplayItem(unitItem));
}

// An unknown unit gives an empty result and sets the error, which stays until the next accept or
// rememberStored.
std::optional<double> EditorValueConversion::toBaseUnitKey(double value, const std::wstring& unitKey) const {
    const std::optional<double> converted = ConvertToBaseUnit(value, unitKey);
    if (converted)
        return converted;
    m_error = L"Value refused: unit not in the units table: \"" + unitKey + L"\"";
    WriteMainLog(m_error);
    return std::nullopt;
}

// With "5" remembered, a refused entry gives "5" back and leaves the error readable.
std::wstring EditorValueConversion::refused() const {
    m_valueTextBuffer = m_storedText;
    return m_valueTextBuffer;
}
