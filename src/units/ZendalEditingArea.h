#pragma once

#include "ZendalEditingQuantity.h"

// An area or a formula; the area is stored in square millimetres. Field kinds 17.
class ZendalEditingArea : public ZendalEditingQuantity {
public:
    explicit ZendalEditingArea(const ZendalDataGuid& key)
        : ZendalEditingQuantity(key, TypedEditorForms::kArea) {}
};
