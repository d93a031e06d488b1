/*
 * Sets up the shared rate editor with the distance unit flag, a keypad and the distance-per-time
 * formatter.
 */
#include "ZendalEditingDistancePerTime.h"

#include "ZendalDisplayFormatManager.h"

ZendalEditingDistancePerTime::ZendalEditingDistancePerTime(const ZendalDataGuid& key)
    : ZendalEditingRate(key, L"DistanceFlag", L"Keyboard-DistancePerTime", &ZendalDisplayFormatManager::formatDistancePerTime) {}
