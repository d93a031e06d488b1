#pragma once

#include "ZendalEditingSigned.h"

// A strain, typed in the unit of "StrainFlag" and stored as a plain ratio. Field kinds 5.
class ZendalEditingStrain : public ZendalEditingSigned {
public:
    explicit ZendalEditingStrain(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kStrain) {}
};
