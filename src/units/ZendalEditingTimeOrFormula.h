#pragma once

#include "ZendalEditingSigned.h"

// A time or a formula; the time is stored in seconds. Field kinds 38.
class ZendalEditingTimeOrFormula : public ZendalEditingSigned {
public:
    explicit ZendalEditingTimeOrFormula(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kTimeOrFormula) {}
};
