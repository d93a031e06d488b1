#pragma once

#include "EditorValueConversion.h"
#include "ZendalEditing.h"

#include <string>

// A distance at high resolution, stored in millimetres; an empty box stores 0. Field kinds 12.
class ZendalEditingHighResLinear : public ZendalEditing {
public:
    explicit ZendalEditingHighResLinear(const ZendalDataGuid& key);

    std::wstring valueText() const override;
    void setText(const std::wstring& storedText) override;
    bool acceptsCharacter(char16_t character) const override;
    bool isAllowedText(const std::wstring& text) const override;
    bool normalizeText(std::wstring& text) override;
    ZendalDataGuid keypadId() const override;
    std::wstring valueError() const override;

private:
    EditorValueConversion m_conversion;
};
