#pragma once

#include "ZendalEditingQuantity.h"

// A time typed as h:m:s, m:s or seconds and stored in seconds. Field kinds 3.
class ZendalEditingTime : public ZendalEditingQuantity {
public:
    explicit ZendalEditingTime(const ZendalDataGuid& key)
        : ZendalEditingQuantity(key, TypedEditorForms::kTime) {}
};
