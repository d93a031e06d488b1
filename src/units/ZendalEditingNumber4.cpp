#include "ZendalEditingNumber4.h"

#include "EditingHost.h"
#include "TypedEditorRules.h"

#include <string>

namespace {} // namespace

ZendalEditingNumber4::ZendalEditingNumber4(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

bool ZendalEditingNumber4::acceptsCharacter(char16_t character) const {
    // Without a sign the keys act on the value through the keypad instead.
    if (!signAllowed() && (character == u'-' || character == u'+')) {
        EditingHost::current().postMessage(character == u'-' ? L"KbSubtract" : L"KbAdd", 300, {}, {}, {}, {},
                                           {});
        return false;
    }
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingNumber4::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC9);
}

ZendalDataGuid ZendalEditingNumber4::keypadId() const {
    return ZendalDataGuid(L"AA7E3A95-6AC4-44AF-AE04-DB74BE480209");
}
