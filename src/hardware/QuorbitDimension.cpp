/*
 * Builds the sixteen fields of a readout dimension in its constructor. Eight are added one by one
 * because their layouts differ, and the other eight come from a table, as they differ only in key,
 * starting value and text type.
 */
#include "QuorbitDimension.h"

#include "QuorbitCoordinateSystemManager.h"
#include "QuorbitDimensionButtonManager.h"
#include "ZendiTextManager.h"

namespace {

constexpr const wchar_t* kUnitList = L"BA4C2C7D-5AF8-4B29-AA5F-4BB8A5709C3B";
constexpr const wchar_t* kDisplayFormatList = L"9B7D4480-6438-4884-986F-53EF9252B5AE";

// The state fields: no row on a page, eight characters, text type 13.
struct StateField {
    const wchar_t* key;
    const wchar_t* value;
    // Given for each entry because DimensionReversed takes 0 while the other seven take 13.
    std::int32_t textType;
};
// The table order is the order in which the fields are added, after the formula.
constexpr StateField kStateFields[] = {
    {L"DimensionStartingValue", L"0.0", 13}, {L"DimensionDatumOffset", L"0.0", 13},
    {L"DimensionPostDatumValue", L"0.0", 13}, {QuorbitDimension::kValueField, L"0.0", 13},
    {L"DimensionValueString", L"0.0", 13},  {L"DimensionReversed", L"No", 0},
    {L"DimensionIsHeld", L"No", 13},        {L"DimensionError", L"No", 13},
};

} // namespace

QuorbitDimension::QuorbitDimension(const ZendalDataGuid& key, const ZendalDataGuid& coordinateSystem,
                                   std::wstring name, const ZendalDataGuid& formulaPhrase) {
    const ZendiTextManager& texts = ZendiTextManager::instance();
    // A name passed by the caller is used as it stands; only an empty one is looked up.
    if (name.empty())
        name = texts.phraseText(key);
    addField(L"cId", key.toWideString(), 0);
    addField(kNameField, name, 1, 8, 10, 0);
    addField(L"DimensionCoordinateSystem", coordinateSystem.toWideString(), 5,
             QuorbitCoordinateSystemManager::kChoiceListKey);
    addField(L"DimensionUnits", L"Distmm", 5, kUnitList);
    addField(L"DimensionDisplayFormat", L"DisplayFormat00001", 5, kDisplayFormatList);
    addField(L"DimensionButtonAction", L"ButtonBehaviorZero", 5, QuorbitDimensionButtonManager::kChoiceListKey);
    addField(L"DimensionPressAction", L"ButtonBehaviorHold", 5, QuorbitDimensionButtonManager::kChoiceListKey);
    // The field receives the phrase's text, not its key, with room for 200 characters.
    addField(L"DimensionFormula", texts.phraseText(formulaPhrase), 1, 200, 9, 0);
    for (const StateField& field : kStateFields)
        addField(field.key, field.value, 0, 8, field.textType, 0);
}
