#include "ZendalEditingIdentifier.h"

#include "TypedEditorRules.h"

#include <string>

namespace {} // namespace

ZendalEditingIdentifier::ZendalEditingIdentifier(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

bool ZendalEditingIdentifier::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingIdentifier::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, ZendalEditing::text().empty() ? TypedEditorRules::kC12
                                                                       : TypedEditorRules::kC11);
}

ZendalDataGuid ZendalEditingIdentifier::keypadId() const {
    return ZendalDataGuid(L"70B91826-3199-4C82-80CB-5EDA3C7D3AC2");
}

bool ZendalEditingIdentifier::storesOnFocusLoss() const {
    return false;
}
