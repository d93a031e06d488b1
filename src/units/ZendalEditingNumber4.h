#pragma once

#include "ZendalEditingTyped.h"

// A whole number; while the sign is barred, minus and plus go to the keypad as "KbSubtract" and "KbAdd".
// Field kinds 8.
class ZendalEditingNumber4 : public ZendalEditingTyped {
public:
    explicit ZendalEditingNumber4(const ZendalDataGuid& key);

    bool acceptsCharacter(char16_t character) const override;
};
