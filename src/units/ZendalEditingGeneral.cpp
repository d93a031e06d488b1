/*
 * Edits free text by accepting every character and reporting itself as the general editor.
 */
#include "ZendalEditingGeneral.h"

ZendalEditingGeneral::ZendalEditingGeneral(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

bool ZendalEditingGeneral::acceptsCharacter(char16_t) const {
    return true;
}

bool ZendalEditingGeneral::isGeneralEditor() const {
    return true;
}
