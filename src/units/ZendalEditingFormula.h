#pragma once

#include "ZendalEditingTyped.h"

// A formula text, stored as typed. Field kinds 9, 25.
class ZendalEditingFormula : public ZendalEditingTyped {
public:
    explicit ZendalEditingFormula(const ZendalDataGuid& key)
        : ZendalEditingTyped(key, TypedEditorForms::kFormula) {}
};
