#pragma once

#include "ZendalEditingSigned.h"

// A distance or a formula; in height mode the minus sign may be barred. Field kinds 33.
class ZendalEditingDistanceOrFormula : public ZendalEditingSigned {
public:
    explicit ZendalEditingDistanceOrFormula(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kDistanceOrFormula) {}
};
