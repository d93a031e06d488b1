/*
 * Builds the default grid record as text fields: 2 by 2 dots spaced 10.0 apart in both directions,
 * an empty serial number and date, and "No" for the status icon.
 */
#include "NLECCalSettings.h"

#include "StandChoiceLists.h"

NLECCalSettings::NLECCalSettings(const ZendalDataGuid& id) {
    addField(L"cId", id.toWideString(), 0);
    addField(L"NLECCalXSpacing", L"10.0", 7, 10, 2, 0);
    addField(L"NLECCalYSpacing", L"10.0", 7, 10, 2, 0);
    addField(L"NLECCalXDotCount", L"2", 7, 6, 8, 0);
    addField(L"NLECCalYDotCount", L"2", 7, 6, 8, 0);
    addField(L"NLECCircleDiameter", L"0.25", 0, 10, 2, 0);
    addField(L"NLECCalSerialNumber", L"", 1, 15, 0, 0);
    addField(L"NLECCalDate", L"", 7, 15, 0, 0);
    addField(L"DisplayStatusIcon", L"No", 5, StandChoiceLists::kYesNo);
}
