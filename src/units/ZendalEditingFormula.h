#pragma once

#include "ZendalEditing.h"

#include <string>

// A formula text, stored as typed. Field kinds 9, 25.
class ZendalEditingFormula : public ZendalEditing {
public:
    explicit ZendalEditingFormula(const ZendalDataGuid& key);

    bool acceptsCharacter(char16_t character) const override;
    bool isAllowedText(const std::wstring& text) const override;
    ZendalDataGuid keypadId() const override;
};
