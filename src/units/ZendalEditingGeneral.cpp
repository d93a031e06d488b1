#include "ZendalEditingGeneral.h"

#include <string>

ZendalEditingGeneral::ZendalEditingGeneral(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

bool ZendalEditingGeneral::acceptsCharacter(char16_t) const {
    return true;
}

ZendalDataGuid ZendalEditingGeneral::keypadId() const {
    return ZendalDataGuid(L"9138E85F-F467-4269-B01C-34D271E6E387");
}

bool ZendalEditingGeneral::isGeneralEditor() const {
    return true;
}
