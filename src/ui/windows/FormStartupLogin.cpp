#include "FormStartupLogin.h"

#include "FormKeypad.h"
#include "LayoutCodes.h"
#include "LayoutUserButton.h"
#include "LoginGate.h"
#include "OSMainAccess.h"
#include "OsLoginOption.h"
#include "RequestRedraw.h"
#include "ShellPrograms.h"
#include "TarvishProduct.h"
#include "UserAccountKeys.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutVariableLabel.h"
#include "ZendalSecurityManager.h"

namespace {

constexpr int kButtonsPerColumn = 5;

bool IsUserKey(const std::wstring& id) {
    for (const wchar_t* key : {L"UserFactory", L"UserSubsidary", L"UserOEM", L"UserDistributor", L"UserAdministrator",
                               L"User1", L"User2", L"User3", L"User4", L"User5", L"UserTechSupport"})
        if (id == key)
            return true;
    return ExtraUserNumber(ZendalDataGuid(id)) != 0;
}

} // namespace

FormStartupLogin::FormStartupLogin() = default;

FormStartupLogin::~FormStartupLogin() = default;

void FormStartupLogin::build() {
    setBackgroundColour(kPageColour);
    RequestRedraw();
    const Window frame = plainWindow(width(), height());
    const Window body = plainWindow(600, 300);
    const Window users = plainWindow(200, 450);
    users->setAnchor(nullptr, kPlaceTopLeft);
    paintAsColumn(*users);
    ZendalSecurityManager& security = ZendalSecurityManager::instance();
    if (OSMainAccess::current()->isShiftDown())
        security.setShowServiceUsers(true);
    const int right = addUserButtons(*users);
    users->setWidth(right + 9);
    body->addChild(users);

    const Window entry = plainWindow(220, 450);
    entry->setAnchor(users.get(), kPlaceRight);
    paintAsColumn(*entry);
    m_password = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString());
    m_passwordEditor = makePasswordEditor();
    const Window box = passwordBox(L"UserPassword", entry->width() - 57, m_password, m_passwordEditor);
    box->setAnchor(nullptr, kPlaceTopLeft);
    entry->addChild(box);
    addKeypadAndDone(*entry, box.get(), box->width() + 35, 8);
    body->addChild(entry);
    body->setSize(entry->x() + entry->width() - 1, entry->y() + entry->height() - 1);

    const Window band = plainWindow(body->width(), 88);
    band->setAnchor(nullptr, kPlaceTopLeft);
    m_messageKey = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"SelectAccount"));
    band->addChild(messageLabel(m_messageKey, band->width() - 20, 88));
    frame->addChild(band);
    body->setAnchor(band.get(), kPlaceBelow);
    frame->addChild(body);
    addCentredFrame(frame, *body);

    addChild(cornerButton(L"ResetPassword", kPlaceBottomLeft));
    addChild(cornerButton(L"Exit", kPlaceBottomRight));
    focusFirst();
}

int FormStartupLogin::addUserButtons(ZendalLayoutWindow& column) {
    ZendalSecurityManager& security = ZendalSecurityManager::instance();
    for (int pass = 0; pass < 2; ++pass) {
        int made = 0;
        ZendalLayoutWindow* previous = nullptr;
        ZendalLayoutWindow* columnTop = nullptr;
        int right = 0;
        for (std::int32_t index = 0; index < security.count(); ++index) {
            const auto user = security.at(index);
            if (!user->fieldEquals(ZendalDataGuid(L"AccountEnabled"), L"Yes"))
                continue;
            if (user->isSpecialLogin() && !security.showServiceUsers())
                continue;
            const ZendalDataGuid key = user->recordKey();
            const Window button(new LayoutUserButton(key, 0, 0, 132, 64, key));
            if (made == 0)
                button->setAnchor(nullptr, kPlaceTopLeft);
            else if (made % kButtonsPerColumn == 0)
                button->setAnchor(columnTop, kPlaceRight);
            else
                button->setAnchor(previous, kPlaceBelow);
            if (made % kButtonsPerColumn == 0)
                columnTop = button.get();
            column.addChild(button);
            previous = button.get();
            right = std::max(right, button->x() + button->width());
            ++made;
        }
        if (made > 0)
            return right;
        // Only service accounts are enabled: they are offered without Shift.
        security.setShowServiceUsers(true);
    }
    return 0;
}

void FormStartupLogin::setMessage(const wchar_t* key) {
    m_messageKey->fromWideString(key);
}

int FormStartupLogin::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                  std::wstring text3, std::wstring text4, std::wstring text5) {
    if (code != LayoutCode::kEvent)
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    const std::wstring& id = key.text();
    if (id == L"PopupOSK") {
        ToggleOnScreenKeyboard();
        return LayoutCode::kEventNotHandled;
    }
    if (id == L"Done" || id == L"MeasEnter") {
        checkLogin();
        return LayoutCode::kEventNotHandled;
    }
    if (IsUserKey(id)) {
        ZendalSecurityManager& security = ZendalSecurityManager::instance();
        security.setCurrentUser(security.findUser(key));
        LoginGate::beginLogin();
        setMessage(L"SelectAccount");
        return LayoutCode::kEventNotHandled;
    }
    if (id == L"ResetPassword")
        return LayoutCode::kEventNotHandled;
    return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
}

void FormStartupLogin::checkLogin() {
    const auto user = ZendalSecurityManager::instance().currentUser();
    if (!user) {
        setMessage(L"SelectUserAccount");
        return;
    }
    clearFocusInTree();
    const bool accepted = user->acceptsLogin(m_password->toWideString(), OsLoginOption());
    m_password->fromWideString(L"");
    m_passwordEditor->setText(L"");
    if (!accepted) {
        setMessage(L"WrongPassword");
        focusFirst();
        return;
    }
    setMessage(L"SelectAccount");
    if (user->isPasswordExpired()) {
        TarvishProduct::instance().postMessage(ZendalDataGuid(L"NewPasswordPrompt"), LayoutCode::kEvent, {}, {}, {},
                                               {}, {});
        return;
    }
    openMainScreen();
}

ZendalLayoutWindow::Window FormStartupLogin::createInstance() {
    return Window(new FormStartupLogin());
}
