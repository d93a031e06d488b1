#pragma once

#include "ZendalEditingSigned.h"

// A load or a formula; sign modes 4 and 5 show the magnitude or its negative. Field kinds 34.
class ZendalEditingLoadOrFormula : public ZendalEditingSigned {
public:
    explicit ZendalEditingLoadOrFormula(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kLoadOrFormula) {}
};
