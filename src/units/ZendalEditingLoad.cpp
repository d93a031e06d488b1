/*
 * Edits a load through the base class, narrowing the accepted characters to kC3 while sign mode 3
 * is set.
 */
#include "ZendalEditingLoad.h"

#include "TypedEditorRules.h"

ZendalEditingLoad::ZendalEditingLoad(const ZendalDataGuid& key)
    : ZendalEditingSigned(key, TypedEditorForms::kLoad) {}

std::wstring_view ZendalEditingLoad::characterSet() const {
    // Sign mode 3 refuses the minus sign.
    return signMode() == 3 ? TypedEditorRules::kC3 : ZendalEditingSigned::characterSet();
}
