#pragma once

#include "EditorValueConversion.h"
#include "ZendalEditing.h"

#include <string>

// A time typed as h:m:s, m:s or seconds and stored in seconds. Field kinds 3.
class ZendalEditingTime : public ZendalEditing {
public:
    explicit ZendalEditingTime(const ZendalDataGuid& key);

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
