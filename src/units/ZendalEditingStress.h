#pragma once

#include "ZendalEditingSigned.h"

// A stress, typed in the unit of "StressFlag" and stored in megapascals. Field kinds 4.
class ZendalEditingStress : public ZendalEditingSigned {
public:
    explicit ZendalEditingStress(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kStress) {}
};
