#pragma once

#include "EditorValueConversion.h"
#include "ZendalEditing.h"

#include <string>

// An area or a formula; the area is stored in square millimetres. Field kinds 17.
class ZendalEditingArea : public ZendalEditing {
public:
    explicit ZendalEditingArea(const ZendalDataGuid& key);

    std::wstring valueText() const override;
    void setText(const std::wstring& storedText) override;
    bool acceptsCharacter(char16_t character) const override;
    bool isAllowedText(const std::wstring& text) const override;
    bool normalizeText(std::wstring& text) override;
    ZendalDataGuid keypadId() const override;
    std::wstring storedText(const std::wstring& valueText) const override;
    std::wstring valueError() const override;

private:
    EditorValueConversion m_conversion;
};
