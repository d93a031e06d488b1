#pragma once

#include "ZendalEditingRate.h"

// A strain rate, stored per second. Field kinds 32.
class ZendalEditingStrainPerTime : public ZendalEditingRate {
public:
    explicit ZendalEditingStrainPerTime(const ZendalDataGuid& key);
};
