#pragma once

#include "ZendalEditing.h"

#include <string>

// A whole number; while the sign is barred, minus and plus go to the keypad as "KbSubtract" and "KbAdd".
// Field kinds 8.
class ZendalEditingNumber4 : public ZendalEditing {
public:
    explicit ZendalEditingNumber4(const ZendalDataGuid& key);

    bool acceptsCharacter(char16_t character) const override;
    bool isAllowedText(const std::wstring& text) const override;
    ZendalDataGuid keypadId() const override;
};
