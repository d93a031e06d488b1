#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"

#include <cstdint>
#include <string>

class ZendalLayoutEditBox;
class ZendalLayoutWindow;

// One edit field of a definition section: the typed editor and the text the box shows. Both stay empty
// until the section builds the field, so a field the page does not show has no value. The box itself
// belongs to the view; the section keeps these two to read the edit back.
struct DefinitionEditField {
    SmartCountedPtr<ZendalEditing> editor;
    SmartCountedPtr<ZendalDataUnicodeString> value;

    bool isBuilt() const { return static_cast<bool>(value); }
    std::wstring text() const { return value->toWideString(); }
};

// The field's editor of the kind for the key (sign mode as given, editable) with its maximum length,
// and a value holding the text. A kind without an editor throws "operator->() NULL PTR".
DefinitionEditField MakeDefinitionEditField(std::int32_t fieldKind, const ZendalDataGuid& key,
                                            std::int32_t signMode, std::int32_t maxLength,
                                            const std::wstring& text);

// A white box with black border and text in the screens' face at the size, read-only when asked, added
// to the view.
void AddDefinitionEditBox(ZendalLayoutWindow& view, const SmartCountedPtr<ZendalLayoutEditBox>& box,
                          bool readOnly, int fontSize);
