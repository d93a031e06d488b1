#pragma once

#include "EditorValueConversion.h"
#include "ZendalEditing.h"

#include <string>

// A velocity or a formula; the velocity is stored in millimetres per minute. Field kinds 16.
class ZendalEditingVelocity : public ZendalEditing {
public:
    explicit ZendalEditingVelocity(const ZendalDataGuid& key);

    std::wstring valueText() const override;
    void setText(const std::wstring& storedText) override;
    bool acceptsCharacter(char16_t character) const override;
    bool isAllowedText(const std::wstring& text) const override;
    ZendalDataGuid keypadId() const override;
    std::wstring storedText(const std::wstring& valueText) const override;
    std::wstring valueError() const override;

private:
    EditorValueConversion m_conversion;
};
