#pragma once

#include "ZendalEditingSigned.h"

#include <string>

// A whole number or a formula, stored as typed. In height mode the minus sign may be barred. Field kinds 40.
class ZendalEditingWholeOrFormula : public ZendalEditingSigned {
public:
    explicit ZendalEditingWholeOrFormula(const ZendalDataGuid& key);

    // Any typed text is kept as it is.
    std::wstring valueText() const override;
};
