/*
 * Builds a table without stations; the count starts as the text "0".
 */
#include "SLECSettings.h"

SLECSettings::SLECSettings(const ZendalDataGuid& key, const std::wstring& name) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"cName", name, 0);
    addField(L"StationNo", L"0", 1, 5, 8, 0);
}
