/*
 * Builds a definition section's edit field in two separate steps: one makes the typed editor and
 * its starting text for the section to keep, the other styles a box and hands it to the view as a
 * child.
 */
#include "DefinitionEditField.h"

#include "CreateValueEditor.h"
#include "MakeRgbColor.h"
#include "UiFont.h"
#include "ZendalLayoutEditBox.h"

#include <typeinfo>

DefinitionEditField MakeDefinitionEditField(std::int32_t fieldKind, const ZendalDataGuid& key,
                                            std::int32_t signMode, std::int32_t maxLength,
                                            const std::wstring& text) {
    DefinitionEditField field;
    field.editor = CreateValueEditor(fieldKind, key, signMode, true);
    // Stopping here keeps a field from being returned with a value but no editor; isBuilt looks at
    // the value alone.
    if (!field.editor)
        ThrowNullCountedPointer("operator->() NULL PTR", __LINE__, typeid(ZendalEditing).name());
    field.editor->setMaxLength(maxLength);
    field.value = MakeCounted<ZendalDataUnicodeString>(text);
    return field;
}

void AddDefinitionEditBox(ZendalLayoutWindow& view, const SmartCountedPtr<ZendalLayoutEditBox>& box,
                          bool readOnly, int fontSize) {
    box->setReadOnly(readOnly);
    box->setBackgroundColour(MakeRgbColor(255, 255, 255));
    box->setBorderColour(MakeRgbColor(0, 0, 0));
    box->setTextColour(MakeRgbColor(0, 0, 0));
    box->setTextStyle(UiFont(fontSize));
    view.addChild(ZendalLayoutWindow::Window(box));
}
