#pragma once

#include "ZendalEditingQuantity.h"

// A mass, typed in the unit of "MassFlag" and stored in grams. Field kinds 35.
class ZendalEditingMass : public ZendalEditingQuantity {
public:
    explicit ZendalEditingMass(const ZendalDataGuid& key)
        : ZendalEditingQuantity(key, TypedEditorForms::kMass) {}
};
