#pragma once

#include "ZendalEditingRate.h"

// A distance rate, stored in millimetres per second. Field kinds 30.
class ZendalEditingDistancePerTime : public ZendalEditingRate {
public:
    explicit ZendalEditingDistancePerTime(const ZendalDataGuid& key);
};
