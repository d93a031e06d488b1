#pragma once

#include "ZendalEditingQuantity.h"

// A weight, typed in the unit of "WeightFlag" and stored in grams; an empty box stores 0. Field kinds 26.
class ZendalEditingWeight : public ZendalEditingQuantity {
public:
    explicit ZendalEditingWeight(const ZendalDataGuid& key)
        : ZendalEditingQuantity(key, TypedEditorForms::kWeight) {}
};
