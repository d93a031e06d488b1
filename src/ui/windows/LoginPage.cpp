#include "LoginPage.h"

#include "LayoutCodes.h"
#include "LoginGate.h"
#include "TarvishProductBasicDro.h"
#include "ZendalEditingGeneral.h"
#include "ZendalSecurityUser.h"

namespace {

void Post(const wchar_t* id) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(id), LayoutCode::kEvent, {}, {}, {}, {}, {});
}

} // namespace

bool LoginPage::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    return event.kind() == ZendalLayoutEvent::kCharacter && (event.character() == 13 || event.character() == 8);
}

bool LoginPage::handleInput(ZendalLayoutEvent event, int*) {
    if (event.kind() != ZendalLayoutEvent::kCharacter)
        return false;
    if (event.character() == 13) {
        check();
        return true;
    }
    if (event.character() == 8) {
        passwordEditor()->typeCharacter(ZendalEditing::kBackspace);
        return true;
    }
    return false;
}

SmartCountedPtr<ZendalEditing> LoginPage::makePasswordEditor() {
    SmartCountedPtr<ZendalEditing> editor(new ZendalEditingGeneral(ZendalDataGuid(L"UserPassword")));
    editor->setMasked(true);
    editor->setMaxLength(ZendalSecurityUser::kMaxTypedPasswordLength);
    return editor;
}

void LoginPage::openMainScreen() {
    LoginGate::accept();
    Post(L"StandardDesktop");
    Post(L"Home");
    if (auto* product = dynamic_cast<TarvishProductBasicDro*>(&TarvishProduct::instance()))
        product->postSettingsNoticeOnce();
    focusFirst();
    PostStartupZeroIfConfigured();
}
