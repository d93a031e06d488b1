#pragma once

#include "ZendalEditingSigned.h"

// A distance rate, stored in millimetres per second. Field kinds 30.
class ZendalEditingDistancePerTime : public ZendalEditingSigned {
public:
    explicit ZendalEditingDistancePerTime(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kDistancePerTime) {}
};
