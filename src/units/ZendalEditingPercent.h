#pragma once

#include "EditorValueConversion.h"
#include "ZendalEditing.h"

#include <string>

// A percentage, stored as the number typed. Field kinds 14.
class ZendalEditingPercent : public ZendalEditing {
public:
    explicit ZendalEditingPercent(const ZendalDataGuid& key);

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
