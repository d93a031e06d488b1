#pragma once

#include "ZendalEditingQuantity.h"

// A percentage, stored as the number typed. Field kinds 14.
class ZendalEditingPercent : public ZendalEditingQuantity {
public:
    explicit ZendalEditingPercent(const ZendalDataGuid& key)
        : ZendalEditingQuantity(key, TypedEditorForms::kPercent) {}
};
