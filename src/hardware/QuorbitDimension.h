#pragma once

#include "SettingsRecord.h"

// One named value of the digital readout: its name, coordinate system, unit, display format, button
// behaviours, formula, and its current value with the datum and hold state that go with it. Sixteen
// text fields in a fixed order. The formula operand reads "DimensionValue"; the rest is kept and edited
// as settings.
class QuorbitDimension : public SettingsRecord {
public:
    static constexpr const wchar_t* kNameField = L"DimensionName";
    static constexpr const wchar_t* kValueField = L"DimensionValue";

    // No fields: the record a stored element is read into.
    QuorbitDimension() = default;
    // An empty name takes the phrase of the record key; the formula is the phrase of its key.
    QuorbitDimension(const ZendalDataGuid& key, const ZendalDataGuid& coordinateSystem, std::wstring name,
                     const ZendalDataGuid& formulaPhrase);

    std::wstring elementName() const override { return L"dimension"; }

    // Raised when the record is made and again each time the dimensions page stores into it; nothing in
    // the program lowers it yet.
    bool changed() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

private:
    bool m_changed = true;
};
