#pragma once

#include "ZendalEditingSigned.h"

// A distance, typed in the unit of "DistanceFlag" and stored in millimetres; in a test in height mode the
// minus sign may be barred. Field kinds 2.
class ZendalEditingLinear : public ZendalEditingSigned {
public:
    explicit ZendalEditingLinear(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kLinear) {}
};
