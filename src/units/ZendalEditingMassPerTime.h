#pragma once

#include "EditorValueConversion.h"
#include "ZendalEditing.h"

#include <string>

// A mass rate, stored in grams per second. Field kinds 36.
class ZendalEditingMassPerTime : public ZendalEditing {
public:
    explicit ZendalEditingMassPerTime(const ZendalDataGuid& key);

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

private:
    mutable bool m_autoSignDone = false;
    int m_signMode = 0;
    EditorValueConversion m_conversion;
};
