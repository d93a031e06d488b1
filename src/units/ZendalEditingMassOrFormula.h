#pragma once

#include "ZendalEditingSigned.h"

// A mass or a formula; the mass is stored in grams. In height mode the minus sign may be barred. Field
// kinds 39.
class ZendalEditingMassOrFormula : public ZendalEditingSigned {
public:
    explicit ZendalEditingMassOrFormula(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kMassOrFormula) {}
};
