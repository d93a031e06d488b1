#pragma once

#include "ZendalEditingRate.h"

// A stress rate, stored in megapascals per second. Field kinds 31.
class ZendalEditingStressPerTime : public ZendalEditingRate {
public:
    explicit ZendalEditingStressPerTime(const ZendalDataGuid& key);
};
