#pragma once

#include "ZendalEditingSigned.h"

// A mass per distance, stored in grams per millimetre. Field kinds 37.
class ZendalEditingMassPerDistance : public ZendalEditingSigned {
public:
    explicit ZendalEditingMassPerDistance(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kMassPerDistance) {}
};
