#pragma once

#include "ZendalDataGuid.h"

#include <optional>
#include <string>

// The value side of a quantity editor: the buffer holding the last value text, and the refusal of a
// typed value whose display unit the units table does not know. A refused value answers the stored
// text the editor was last given, so nothing is stored in its place, and keeps its error message until
// the next conversion.
class EditorValueConversion {
public:
    // The stored text the editor shows; answered again while a value is refused.
    void rememberStored(const std::wstring& storedText);

    // A value text that needed no unit.
    std::wstring accept(std::wstring valueText) const;
    // A number in the base unit, written as "%14.12f".
    std::wstring acceptNumber(double value) const;
    // The number, typed in the unit of the display item, in the base unit; none (with the error kept)
    // when the unit is not in the units table.
    std::optional<double> toBaseUnit(double value, const ZendalDataGuid& unitItem) const;
    std::optional<double> toBaseUnitKey(double value, const std::wstring& unitKey) const;
    // The answer of a refused value: the stored text as it was.
    std::wstring refused() const;

    // Why the last value text was refused; empty when it was not.
    const std::wstring& error() const { return m_error; }
    const std::wstring& valueTextBuffer() const { return m_valueTextBuffer; }

private:
    mutable std::wstring m_valueTextBuffer;
    mutable std::wstring m_error;
    std::wstring m_storedText;
};
