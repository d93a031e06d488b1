/*
 * Edits an identifier whose first character has its own rule: kC12 applies while the text is
 * empty, the form's set afterwards.
 */
#include "ZendalEditingIdentifier.h"

#include "TypedEditorRules.h"

ZendalEditingIdentifier::ZendalEditingIdentifier(const ZendalDataGuid& key)
    : ZendalEditingTyped(key, TypedEditorForms::kIdentifier) {}

bool ZendalEditingIdentifier::storesOnFocusLoss() const {
    return false;
}

std::wstring_view ZendalEditingIdentifier::characterSet() const {
    return text().empty() ? TypedEditorRules::kC12 : ZendalEditingTyped::characterSet();
}
