/*
 * Sets up the rate editor for stress, with its unit flag, keypad and formatter.
 */
#include "ZendalEditingStressPerTime.h"

#include "ZendalDisplayFormatManager.h"

ZendalEditingStressPerTime::ZendalEditingStressPerTime(const ZendalDataGuid& key)
    : ZendalEditingRate(key, L"StressFlag", L"Keyboard-StressPerTime", &ZendalDisplayFormatManager::formatStressPerTime) {}
