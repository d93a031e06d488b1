/*
 * Fills a record with its key, the pair's name, two equal lengths of 100.0 and an angle of pi/2,
 * written out to double precision.
 */
#include "SquarenessSettings.h"

SquarenessSettings::SquarenessSettings(const ZendalDataGuid& id, const std::wstring& pairName) {
    addField(L"cId", id.toWideString(), 0);
    addField(L"SquarenessName", pairName, 0);
    addField(L"SquarenessTangentLength", L"100.0", 1, 10, 2, 0);
    addField(L"SquarenessRadialLength", L"100.0", 1, 10, 2, 0);
    addField(L"SquarenessAngle", L"1.5707963267948966", 7, 10, 7, 0);
}
