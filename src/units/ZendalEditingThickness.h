#pragma once

#include "ZendalEditingQuantity.h"

// A thickness, stored in millimetres; an empty box stores 0. Field kinds 41.
class ZendalEditingThickness : public ZendalEditingQuantity {
public:
    explicit ZendalEditingThickness(const ZendalDataGuid& key)
        : ZendalEditingQuantity(key, TypedEditorForms::kThickness) {}
};
