/*
 * Fills a keyed record with its identifier and two default numbers, held as text.
 */
#include "MotionSettings.h"

MotionSettings::MotionSettings(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"MaxVelocity", L"1524.0", 1, 10, 16, 0);
    addField(L"ContinuationZone", L"0.005", 0, 10, 12, 0);
}
