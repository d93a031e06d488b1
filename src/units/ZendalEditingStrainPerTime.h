#pragma once

#include "ZendalEditingSigned.h"

// A strain rate, stored per second. Field kinds 32.
class ZendalEditingStrainPerTime : public ZendalEditingSigned {
public:
    explicit ZendalEditingStrainPerTime(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kStrainPerTime) {}
};
