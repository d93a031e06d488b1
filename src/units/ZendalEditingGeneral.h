#pragma once

#include "ZendalEditing.h"

#include <string>

// Free text: every character is taken. Field kinds 0.
class ZendalEditingGeneral : public ZendalEditing {
public:
    explicit ZendalEditingGeneral(const ZendalDataGuid& key);

    bool acceptsCharacter(char16_t character) const override;
    ZendalDataGuid keypadId() const override;
    bool isGeneralEditor() const override;
};
