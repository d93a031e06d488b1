#pragma once

#include "ZendalEditingQuantity.h"

// Work, typed in the unit of "WorkFlag" and stored in millijoules. Field kinds 15.
class ZendalEditingWork : public ZendalEditingQuantity {
public:
    explicit ZendalEditingWork(const ZendalDataGuid& key)
        : ZendalEditingQuantity(key, TypedEditorForms::kWork) {}
};
