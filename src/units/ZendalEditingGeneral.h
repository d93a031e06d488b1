#pragma once

#include "ZendalEditing.h"

// Free text: every character is taken, with the base's keypad. Field kinds 0.
class ZendalEditingGeneral : public ZendalEditing {
public:
    explicit ZendalEditingGeneral(const ZendalDataGuid& key);

    bool acceptsCharacter(char16_t character) const override;
    bool isGeneralEditor() const override;
};
