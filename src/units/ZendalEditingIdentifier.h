#pragma once

#include "ZendalEditing.h"

#include <string>

// An identifier: a letter or underscore first. A lost focus does not store it. Field kinds 10.
class ZendalEditingIdentifier : public ZendalEditing {
public:
    explicit ZendalEditingIdentifier(const ZendalDataGuid& key);

    bool acceptsCharacter(char16_t character) const override;
    bool isAllowedText(const std::wstring& text) const override;
    ZendalDataGuid keypadId() const override;
    bool storesOnFocusLoss() const override;
};
