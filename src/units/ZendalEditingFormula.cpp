/*
 * Edits a formula as plain text: characters are checked against kC10, singly or as a whole text,
 * and since the conversion is not overridden here, the base editor's applies.
 */
#include "ZendalEditingFormula.h"

#include "TypedEditorRules.h"

#include <string>

namespace {} // namespace

ZendalEditingFormula::ZendalEditingFormula(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

bool ZendalEditingFormula::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingFormula::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC10);
}

ZendalDataGuid ZendalEditingFormula::keypadId() const {
    return ZendalDataGuid(L"6477315A-3807-487D-84AB-4B610E9C2378");
}
