/*
 * Limits a file name to the characters of kC11, testing a typed character as a text of length one
 * so that typing and whole-text checks share one rule; the value conversion stays the base
 * editor's.
 */
#include "ZendalEditingFileName.h"

#include "TypedEditorRules.h"

#include <string>

namespace {} // namespace

ZendalEditingFileName::ZendalEditingFileName(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

bool ZendalEditingFileName::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingFileName::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC11);
}

ZendalDataGuid ZendalEditingFileName::keypadId() const {
    return ZendalDataGuid(L"B2D1553B-AFD2-4448-BE3F-19B8DAA1DA55");
}
