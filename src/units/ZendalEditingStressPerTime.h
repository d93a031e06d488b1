#pragma once

#include "ZendalEditingSigned.h"

// A stress rate, stored in megapascals per second. Field kinds 31.
class ZendalEditingStressPerTime : public ZendalEditingSigned {
public:
    explicit ZendalEditingStressPerTime(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kStressPerTime) {}
};
