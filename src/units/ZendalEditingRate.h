#pragma once

#include "EditorValueConversion.h"
#include "ZendalEditing.h"

#include <string>

class ZendalDisplayFormatManager;

// What the per-time editors share: a rate typed per second or per minute ("RateFlag"), held per
// second in the base unit of its quantity. The derived editors name the quantity.
class ZendalEditingRate : public ZendalEditing {
public:
    using Formatter = std::wstring (ZendalDisplayFormatManager::*)(double) const;

    std::wstring valueText() const override;
    void setText(const std::wstring& storedText) override;
    bool acceptsCharacter(char16_t character) const override;
    bool isAllowedText(const std::wstring& text) const override;
    bool normalizeText(std::wstring& text) override;
    ZendalDataGuid keypadId() const override;
    void resetEditing() override;
    std::wstring storedText(const std::wstring& valueText) const override;
    std::wstring textForCharacter(char16_t character) const override;
    std::wstring valueError() const override;

    int signMode() const { return m_signMode; }
    void setSignMode(int mode) { m_signMode = mode; }
    bool autoSignDone() const { return m_autoSignDone; }

protected:
    // `unitFlag` is the display-format item holding the quantity's unit; `format` shows a stored value.
    ZendalEditingRate(const ZendalDataGuid& key, const wchar_t* unitFlag, const wchar_t* keypad, Formatter format);

private:
    ZendalDataGuid m_unitFlag;
    ZendalDataGuid m_keypadId;
    Formatter m_format;
    mutable bool m_autoSignDone = false;
    int m_signMode = 0;
    EditorValueConversion m_conversion;
};
