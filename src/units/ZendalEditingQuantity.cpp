/*
 * Turns typed quantities into stored numbers and back, steered by the form each editor passes in.
 * Reading runs from the empty and kept-text checks through readTyped and toStoredNumber to the
 * conversion object, which accepts or refuses the result. Showing runs the other way, through
 * shownNumber and the form's formatter. Derived classes can replace the three number steps and
 * leave the surrounding checks in place.
 */
#include "ZendalEditingQuantity.h"

#include "FormulaText.h"
#include "TypedEditorRules.h"

namespace {

const ZendalDataGuid kDistanceFlag(L"DistanceFlag");
const ZendalDataGuid kMassFlag(L"MassFlag");
const ZendalDataGuid kWeightFlag(L"WeightFlag");
const ZendalDataGuid kRateFlag(L"RateFlag");

// Area has no display setting of its own here, so its unit key follows the distance unit. A unit
// outside these three gives an empty key.
std::wstring AreaUnitOf(const std::wstring& distanceUnit) {
    if (distanceUnit == L"Distmm")
        return L"AreaMM";
    if (distanceUnit == L"Distcm")
        return L"AreaCM";
    if (distanceUnit == L"Distin")
        return L"AreaInch";
    return {};
}

} // namespace

ZendalEditingQuantity::ZendalEditingQuantity(const ZendalDataGuid& key, const TypedEditorForm& form)
    : ZendalEditingTyped(key, form) {}

std::wstring ZendalEditingQuantity::valueText() const {
    const std::wstring typed = text();
    // When the form does not set emptyGivesEmpty, an empty box goes on to the steps below like
    // other text.
    if (typed.empty() && form().emptyGivesEmpty)
        return m_conversion.accept({});
    // Kept text must leave before the number is read, because units do not apply to it.
    if (isKeptAsTyped(typed))
        return m_conversion.accept(typed);
    const std::optional<double> stored = toStoredNumber(readTyped(typed));
    return stored ? m_conversion.acceptNumber(*stored) : m_conversion.refused();
}

void ZendalEditingQuantity::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    if (form().unsetShowsEmpty && TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    if (isKeptAsTyped(storedText)) {
        setEditText(storedText);
        return;
    }
    setEditText(form().show(shownNumber(TypedEditorRules::ReadNumber(storedText))));
}

// The empty value becomes the unset mark only for forms that ask for it; for the others it is
// stored empty.
std::wstring ZendalEditingQuantity::storedText(const std::wstring& valueText) const {
    if (form().storesUnset && valueText.empty())
        return std::wstring(TypedEditorRules::kUnsetText);
    return valueText;
}

std::wstring ZendalEditingQuantity::valueError() const {
    return m_conversion.error();
}

double ZendalEditingQuantity::readTyped(const std::wstring& typed) const {
    if (form().reading == TypedEditorForm::Reading::Time)
        return ParseTimeText(typed);
    return TypedEditorRules::ReadNumber(typed);
}

// A compound quantity keeps the unset value; its second unit is removed before its first, except for the
// velocity, which is held per minute.
std::optional<double> ZendalEditingQuantity::toStoredNumber(double typed) const {
    using Per = TypedEditorForm::Per;
    const Per per = form().per;
    // Only compound quantities are guarded here. A simple one passes even the unset value on to
    // inBaseUnit.
    if (per != Per::None && typed == TypedEditorRules::kUnsetValue)
        return typed;
    double value = typed;
    // With Per::Time, 120 per minute becomes 2 per second. With Per::Distance below, 254 per inch
    // becomes 10 per millimetre.
    if (per == Per::Time && TypedEditorRules::DisplayItem(kRateFlag) == L"RateMinutes")
        value /= 60.0;
    if (per == Per::Distance) {
        const std::wstring distanceUnit = TypedEditorRules::DisplayItem(kDistanceFlag);
        if (distanceUnit == L"Distin")
            value /= 25.4;
        else if (distanceUnit == L"Distcm")
            value /= 10.0;
    }
    std::optional<double> base = inBaseUnit(value);
    // Per::Minute runs opposite to Per::Time: 5 per second is kept as 300 per minute. The test of
    // base comes first, as a refused value has no number to multiply.
    if (base && per == Per::Minute && TypedEditorRules::DisplayItem(kRateFlag) == L"RateSeconds")
        *base *= 60.0;
    return base;
}

// Shows the stored number unchanged unless a derived class overrides it.
double ZendalEditingQuantity::shownNumber(double stored) const {
    return stored;
}

bool ZendalEditingQuantity::isKeptAsTyped(const std::wstring& text) const {
    using KeptText = TypedEditorForm::KeptText;
    switch (form().kept) {
    case KeptText::Formula:
        return IsFormulaText(text);
    case KeptText::PercentFirst:
        // Only a leading percent sign counts: "%50" is kept as text, while "50%" is read as a
        // number.
        return !text.empty() && text.front() == L'%';
    case KeptText::None:
        break;
    }
    return false;
}

// The Table and Area cases can come back without a value, which makes valueText refuse the input.
// The factor cases and None return a number.
std::optional<double> ZendalEditingQuantity::inBaseUnit(double value) const {
    using Unit = TypedEditorForm::Unit;
    switch (form().unit) {
    case Unit::Table:
        return m_conversion.toBaseUnit(value, ZendalDataGuid(form().unitFlag));
    case Unit::MassFactors:
        return TypedEditorRules::ToGrams(value, TypedEditorRules::DisplayItem(kMassFlag), L"MassLB",
                                         L"MassKG", L"MassG", L"MassOZ");
    case Unit::WeightFactors:
        return TypedEditorRules::ToGrams(value, TypedEditorRules::DisplayItem(kWeightFlag), L"WeightLB",
                                         L"WeightKG", L"WeightG", L"WeightOZ");
    case Unit::Area:
        return m_conversion.toBaseUnitKey(value, AreaUnitOf(TypedEditorRules::DisplayItem(kDistanceFlag)));
    case Unit::None:
        break;
    }
    return value;
}
