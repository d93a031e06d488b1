#pragma once

#include "EditorValueConversion.h"
#include "ZendalEditingTyped.h"

#include <optional>
#include <string>

// The base of the quantity editors: a typed number becomes the "%14.12f" text of the value in its base
// unit, a stored number is shown with the class's formatter, and the form says what an empty box, the
// unset mark and a formula give. A value whose display unit the units table lacks is refused.
class ZendalEditingQuantity : public ZendalEditingTyped {
public:
    std::wstring valueText() const override;
    void setText(const std::wstring& storedText) override;
    std::wstring storedText(const std::wstring& valueText) const override;
    std::wstring valueError() const override;

protected:
    ZendalEditingQuantity(const ZendalDataGuid& key, const TypedEditorForm& form);

    // The number of a typed text, read as the form says.
    virtual double readTyped(const std::wstring& typed) const;
    // The typed number in the base unit, by the form's unit and second unit; none refuses the value.
    virtual std::optional<double> toStoredNumber(double typed) const;
    // The number a stored number is shown as.
    virtual double shownNumber(double stored) const;

    const EditorValueConversion& conversion() const { return m_conversion; }

private:
    bool isKeptAsTyped(const std::wstring& text) const;
    std::optional<double> inBaseUnit(double value) const;

    EditorValueConversion m_conversion;
};
