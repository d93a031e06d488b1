#include "ZendalEditingNumber4.h"

#include "EditingHost.h"

ZendalEditingNumber4::ZendalEditingNumber4(const ZendalDataGuid& key)
    : ZendalEditingTyped(key, TypedEditorForms::kNumber4) {}

bool ZendalEditingNumber4::acceptsCharacter(char16_t character) const {
    // Without a sign the keys act on the value through the keypad instead.
    if (!signAllowed() && (character == u'-' || character == u'+')) {
        EditingHost::current().postMessage(character == u'-' ? L"KbSubtract" : L"KbAdd", 300, {}, {}, {}, {},
                                           {});
        return false;
    }
    return ZendalEditingTyped::acceptsCharacter(character);
}
