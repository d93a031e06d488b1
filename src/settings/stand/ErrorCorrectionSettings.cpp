/*
 * Builds the switch record from a table and answers for four of the switches. The constructor
 * writes the key first and then one Yes/No field for each table row. The queries find their fields
 * again by the same key text, so a key renamed in the table must be renamed in its query too.
 */
#include "ErrorCorrectionSettings.h"

#include "StandChoiceLists.h"

namespace {

struct Switch {
    const wchar_t* key;
    const wchar_t* value;
    // 0 leaves the switch without a row on the settings page; 5 gives it one.
    std::int32_t controlType;
};

// After "cId", in record order.
constexpr Switch kSwitches[] = {
    {L"ErrCompCAA3", L"Yes", 0},        {L"ErrCompNLECXYEnabled", L"No", 5},
    {L"ErrCompSLECXEnabled", L"No", 5}, {L"ErrCompSLECYEnabled", L"No", 5},
    {L"ErrCompSLECZEnabled", L"No", 5}, {L"ErrCompSLECQEnabled", L"No", 0},
    {L"SquarenessEnabled", L"No", 5},
};

} // namespace

ErrorCorrectionSettings::ErrorCorrectionSettings(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    for (const Switch& entry : kSwitches)
        addField(entry.key, entry.value, entry.controlType, StandChoiceLists::kYesNo);
}

bool ErrorCorrectionSettings::isSLECXEnabled() {
    return fieldEquals(L"ErrCompSLECXEnabled", L"Yes");
}

bool ErrorCorrectionSettings::isSLECYEnabled() {
    return fieldEquals(L"ErrCompSLECYEnabled", L"Yes");
}

bool ErrorCorrectionSettings::isSLECZEnabled() {
    return fieldEquals(L"ErrCompSLECZEnabled", L"Yes");
}

bool ErrorCorrectionSettings::isSLECQEnabled() {
    return fieldEquals(L"ErrCompSLECQEnabled", L"Yes");
}
