#pragma once

#include "ZendalEditingSigned.h"

// A stress per strain (a modulus), stored in megapascals. Field kinds 28.
class ZendalEditingStressPerStrain : public ZendalEditingSigned {
public:
    explicit ZendalEditingStressPerStrain(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kStressPerStrain) {}
};
