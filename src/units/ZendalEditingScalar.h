#pragma once

#include "ZendalEditingQuantity.h"

// A plain number, or a text beginning with "%" kept as typed. Field kinds 13.
class ZendalEditingScalar : public ZendalEditingQuantity {
public:
    explicit ZendalEditingScalar(const ZendalDataGuid& key)
        : ZendalEditingQuantity(key, TypedEditorForms::kScalar) {}
};
