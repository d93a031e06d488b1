#pragma once

#include "ZendalEditingSigned.h"

// A load per distance, stored in newtons per millimetre. Field kinds 24.
class ZendalEditingLoadPerDistance : public ZendalEditingSigned {
public:
    explicit ZendalEditingLoadPerDistance(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kLoadPerDistance) {}
};
