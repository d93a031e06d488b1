#pragma once

#include "ZendalEditing.h"

#include <string>

// A file name of letters, digits, blanks, "_" and "-". Field kinds 11.
class ZendalEditingFileName : public ZendalEditing {
public:
    explicit ZendalEditingFileName(const ZendalDataGuid& key);

    bool acceptsCharacter(char16_t character) const override;
    bool isAllowedText(const std::wstring& text) const override;
    ZendalDataGuid keypadId() const override;
};
