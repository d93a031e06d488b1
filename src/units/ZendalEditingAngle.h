#pragma once

#include "EditorValueConversion.h"
#include "ZendalEditing.h"

#include <string>

// An angle, typed in degrees (or degrees, minutes and seconds) and stored in radians. Field kinds 6, 7.
class ZendalEditingAngle : public ZendalEditing {
public:
    explicit ZendalEditingAngle(const ZendalDataGuid& key);

    std::wstring valueText() const override;
    void setText(const std::wstring& storedText) override;
    bool acceptsCharacter(char16_t character) const override;
    bool isAllowedText(const std::wstring& text) const override;
    bool normalizeText(std::wstring& text) override;
    ZendalDataGuid keypadId() const override;
    bool isAngleEditor() const override;
    std::wstring valueError() const override;

private:
    EditorValueConversion m_conversion;
};
