#pragma once

#include "ZendalEditingQuantity.h"

// A velocity or a formula; the velocity is stored in millimetres per minute. Field kinds 16.
class ZendalEditingVelocity : public ZendalEditingQuantity {
public:
    explicit ZendalEditingVelocity(const ZendalDataGuid& key)
        : ZendalEditingQuantity(key, TypedEditorForms::kVelocity) {}
};
