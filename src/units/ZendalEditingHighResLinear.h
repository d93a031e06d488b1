#pragma once

#include "ZendalEditingQuantity.h"

// A distance at high resolution, stored in millimetres; an empty box stores 0. Field kinds 12.
class ZendalEditingHighResLinear : public ZendalEditingQuantity {
public:
    explicit ZendalEditingHighResLinear(const ZendalDataGuid& key)
        : ZendalEditingQuantity(key, TypedEditorForms::kHighResLinear) {}
};
