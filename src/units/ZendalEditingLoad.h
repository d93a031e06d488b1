#pragma once

#include "EditorValueConversion.h"
#include "ZendalEditing.h"

#include <string>

// A load, typed in the unit of "LoadFlag" and stored in newtons; sign mode 3 refuses the minus sign, modes 4
// and 5 show the magnitude or its negative. Field kinds 1, 21, 22, 23.
class ZendalEditingLoad : public ZendalEditing {
public:
    explicit ZendalEditingLoad(const ZendalDataGuid& key);

    std::wstring valueText() const override;
    void setText(const std::wstring& storedText) override;
    bool acceptsCharacter(char16_t character) const override;
    bool isAllowedText(const std::wstring& text) const override;
    bool normalizeText(std::wstring& text) override;
    ZendalDataGuid keypadId() const override;
    void resetEditing() override;
    std::wstring storedText(const std::wstring& valueText) const override;
    std::wstring textForCharacter(char16_t character) const override;
    bool appliesSignMode() const override;
    std::wstring valueError() const override;

    int signMode() const { return m_signMode; }
    void setSignMode(int mode) { m_signMode = mode; }
    bool autoSignDone() const { return m_autoSignDone; }

private:
    mutable bool m_autoSignDone = false;
    int m_signMode = 0;
    EditorValueConversion m_conversion;
};
