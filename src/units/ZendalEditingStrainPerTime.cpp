/*
 * Sets up the rate editor for strain, with its unit flag, keypad and formatter.
 */
#include "ZendalEditingStrainPerTime.h"

#include "ZendalDisplayFormatManager.h"

ZendalEditingStrainPerTime::ZendalEditingStrainPerTime(const ZendalDataGuid& key)
    : ZendalEditingRate(key, L"StrainFlag", L"Keyboard-StrainPerTime", &ZendalDisplayFormatManager::formatStrainPerTime) {}
