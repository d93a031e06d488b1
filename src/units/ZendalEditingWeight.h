#pragma once

#include "EditorValueConversion.h"
#include "ZendalEditing.h"

#include <string>

// A weight, typed in the unit of "WeightFlag" and stored in grams; an empty box stores 0. Field kinds 26.
class ZendalEditingWeight : public ZendalEditing {
public:
    explicit ZendalEditingWeight(const ZendalDataGuid& key);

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
