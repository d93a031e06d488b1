#pragma once

#include "TypedEditorForm.h"
#include "ZendalEditing.h"

#include <string>
#include <string_view>

// The base of the typed editors: the character set, the check of a typed character, the normalisation
// and the keypad, all read from the class's form. Plain text editors derive from it directly and keep
// the base's text as their value.
class ZendalEditingTyped : public ZendalEditing {
public:
    bool acceptsCharacter(char16_t character) const override;
    bool isAllowedText(const std::wstring& text) const override;
    bool normalizeText(std::wstring& text) override;
    ZendalDataGuid keypadId() const override;

protected:
    // The form must outlive the editor (each class holds a constant one).
    ZendalEditingTyped(const ZendalDataGuid& key, const TypedEditorForm& form);

    // The set isAllowedText checks: the form's, or its set without the minus in height mode.
    virtual std::wstring_view characterSet() const;
    const TypedEditorForm& form() const { return m_form; }

private:
    bool isMinusBarredInHeightMode() const;

    const TypedEditorForm& m_form;
};
