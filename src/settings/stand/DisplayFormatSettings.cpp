/*
 * Builds a notation from a table that holds the metric and the imperial default of each field side
 * by side, and copies a notation over the current one. The constructor picks a column by the
 * record's key, adds the fields and then calls afterLoad, so a fresh record gets the same
 * corrections as one read from the file. DisplayFormatManager makes its three notations this way,
 * and copyToCurrent goes back to that manager for its target.
 */
#include "DisplayFormatSettings.h"

#include "DisplayFormatKeys.h"
#include "DisplayFormatManager.h"
#include "StandChoiceLists.h"

#include <cstdint>

namespace {

struct NotationField {
    const wchar_t* key;
    const wchar_t* metric;
    const wchar_t* imperial;
    std::int32_t metricControlType;
    std::int32_t imperialControlType;
    const wchar_t* listId; // a choice field: maxLen and textType 0
    std::int32_t maxLen;   // an edit field when there is no list
    std::int32_t textType;
};

// Every field after "cId" and "cName", in record order.
constexpr NotationField kNotationFields[] = {
    {L"CurrentHeightMode", L"DistanceModeButton", L"DistanceModeButton", 5, 5, L"ListIdHeightMode", 0, 0},
    {L"DistanceFlag", L"Distmm", L"Distin", 5, 5, L"ListIdDistance", 0, 0},
    {L"LoadFlag", L"LoadN", L"LoadLBF", 5, 5, L"ListIdLoad", 0, 0},
    {L"StressFlag", L"StressMPa", L"StressPSI", 5, 5, L"ListIdStress", 0, 0},
    {L"StrainFlag", L"StrainPercent", L"StrainPercent", 5, 5, L"ListIdStrain", 0, 0},
    {L"WorkFlag", L"WorkJoule", L"WorkInchLb", 5, 5, L"ListIdWork", 0, 0},
    {L"RateFlag", L"RateMinutes", L"RateMinutes", 5, 5, L"ListIdRate", 0, 0},
    {L"FormatDistance", L"0.001", L"0.01", 1, 1, nullptr, 12, 0},
    {L"FormatLoad", L"0.01", L"0.01", 1, 1, nullptr, 12, 0},
    {L"FormatStress", L"0.01", L"0.01", 1, 1, nullptr, 12, 0},
    {L"FormatStrain", L"0.001", L"0.001", 1, 1, nullptr, 12, 0},
    {L"FormatWork", L"0.01", L"0.01", 1, 1, nullptr, 12, 0},
    {L"FormatTime", L"0.001", L"0.001", 1, 1, nullptr, 12, 0},
    {L"FormatRate", L"0.000001", L"0.000001", 0, 0, nullptr, 12, 0},
    {L"FormatScalar", L"0.001", L"0.001", 1, 1, nullptr, 12, 0},
    {L"FormatPercent", L"0.1", L"0.1", 1, 1, nullptr, 12, 0},
    {L"FormatArea", L"0.01", L"0.01", 1, 1, nullptr, 12, 0},
    {L"FormatThickness", L"0.000001", L"0.000001", 1, 1, nullptr, 12, 0},
    {L"FormatDD", L"0.001", L"0.001", 0, 0, nullptr, 12, 0},
    {L"FormatDMS", L"0.00.01", L"0.00.01", 0, 0, nullptr, 12, 0},
    {L"CurDmsDD", L"AngleFormatDMS", L"AngleFormatDMS", 0, 0, L"ListIdDMSDD", 0, 0},
    {L"CurCartPolar", L"CPCart", L"CPCart", 0, 0, L"ListIdCartPolar", 0, 0},
    {L"CommaRadix", L"No", L"No", 5, 5, StandChoiceLists::kYesNo, 0, 0},
    {L"DateMode", L"DateEnglish", L"DateEnglish", 5, 5, L"ListIdDateMode", 0, 0},
    {L"Notation", L"NotationNone", L"NotationNone", 5, 5, L"ListIdNotation", 0, 0},
    {L"MinEngineeringThreshold", L"0.001", L"0.001", 1, 1, nullptr, 10, 13},
    {L"MaxEngineeringThreshold", L"1000", L"1000", 1, 1, nullptr, 10, 13},
    {L"FormatVelocity", L"0.01", L"0.01", 0, 0, nullptr, 12, 0},
    {L"FormatWeight", L"0.001", L"0.001", 0, 1, nullptr, 12, 0},
    {L"WeightFlag", L"WeightKG", L"WeightLB", 0, 0, L"ListIdWeight", 0, 0},
    {L"SystemOfUnits", L"MetricSIUnits", L"EnglishImperialUnits", 0, 0, L"ListIdSystemOfUnits", 0, 0},
    {L"MassFlag", L"MassG", L"MassLB", 5, 5, L"ListIdMass", 0, 0},
    {L"FormatMass", L"0.01", L"0.01", 1, 1, nullptr, 12, 0},
};

// Never offered on the notation's settings page, whatever the file says.
constexpr const wchar_t* kHiddenFields[] = {L"FormatStress", L"FormatStrain", L"StressFlag", L"StrainFlag",
                                            L"FormatArea"};

const ZendalDataGuid kFormatThickness(L"FormatThickness");

} // namespace

DisplayFormatSettings::DisplayFormatSettings(const ZendalDataGuid& key, const std::wstring& name) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"cName", name, 0);
    // Any other key takes the metric column, NotationCurrent included, so a freshly made current
    // notation starts with MetricSIUnits.
    const bool imperial = key.text() == L"NotationImperial";
    for (const NotationField& field : kNotationFields) {
        const wchar_t* const value = imperial ? field.imperial : field.metric;
        const std::int32_t controlType = imperial ? field.imperialControlType : field.metricControlType;
        // A list id decides the kind of field, and maxLen and textType are then not used:
        // DistanceFlag becomes a choice from ListIdDistance, while MinEngineeringThreshold becomes
        // an edit field of length 10 and text type 13.
        if (field.listId)
            addField(field.key, value, controlType, field.listId);
        else
            addField(field.key, value, controlType, field.maxLen, field.textType, 0);
    }
    // Has to follow the loop, since setting the control type of a missing field throws. It
    // overrules the table for five fields: FormatStress is listed with 1 and ends with 0.
    afterLoad();
}

void DisplayFormatSettings::afterLoad() {
    // Only the control type changes; the values stay in the record and are still copied between
    // notations.
    for (const wchar_t* const key : kHiddenFields)
        setFieldControlType(key, 0);
    // Files older than the thickness resolution lack it.
    if (!holdsField(kFormatThickness))
        addField(kFormatThickness.text(), L"0.000001", 1, 12, 0, 0);
}

void DisplayFormatSettings::copyToCurrent() {
    const SmartCountedPtr<DisplayFormatSettings> current = DisplayFormatManager::instance().currentNotation();
    // The keys leave out cId and cName, so the current notation keeps its own identity and takes
    // over just the texts of the other fields.
    for (const wchar_t* const key : DisplayFormatKeys)
        current->setFieldText(key, fieldText(key));
}
