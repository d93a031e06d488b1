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

constexpr NimbralOSColor kPageColour{70, 130, 180};
constexpr NimbralOSColor kColumnColour{128, 128, 128};
constexpr NimbralOSColor kColumnBorder{35, 65, 90};
constexpr NimbralOSColor kWhite{255, 255, 255};
constexpr int kButtonsPerColumn = 5;

bool IsUserKey(const std::wstring& id) {
    for (const wchar_t* key : {L"UserFactory", L"UserSubsidary", L"UserOEM", L"UserDistributor", L"UserAdministrator",
                               L"User1", L"User2", L"User3", L"User4", L"User5", L"UserTechSupport"})
        if (id == key)
            return true;
    return ExtraUserNumber(ZendalDataGuid(id)) != 0;
}

ZendalLayoutWindow::Window Plain(int width, int height) {
    return ZendalLayoutWindow::Window(new ZendalLayoutWindow(0, 0, width, height, {}));
}

void Column(ZendalLayoutWindow& column) {
    column.setBackgroundColour(kColumnColour);
    column.setBorderColour(kColumnBorder);
}

SmartCountedPtr<ZendalLayoutButton> CornerButton(const wchar_t* id, int mode) {
    SmartCountedPtr<ZendalLayoutButton> button(
        new ZendalLayoutButton(ZendalDataGuid(id), 0, 0, 96, 64, ZendalLayoutButton::kStyleShaded));
    button->setAnchor(nullptr, mode);
    return button;
}

} // namespace

FormStartupLogin::FormStartupLogin() = default;

FormStartupLogin::~FormStartupLogin() = default;

void FormStartupLogin::build() {
    setBackgroundColour(kPageColour);
    RequestRedraw();
    const Window frame = Plain(width(), height());
    const Window body = Plain(600, 300);
    const Window users = Plain(200, 450);
    users->setAnchor(nullptr, kPlaceTopLeft);
    Column(*users);
    ZendalSecurityManager& security = ZendalSecurityManager::instance();
    if (OSMainAccess::current()->isShiftDown())
        security.setShowServiceUsers(true);
    const int right = addUserButtons(*users);
    users->setWidth(right + 9);
    body->addChild(users);

    const Window entry = Plain(220, 450);
    entry->setAnchor(users.get(), kPlaceRight);
    Column(*entry);
    m_password = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString());
    m_passwordEditor = makePasswordEditor();
    const Window box(new ZendalLayoutEditBox(ZendalDataGuid(L"UserPassword"), 0, 0, entry->width() - 57, 32,
                                             m_password, m_passwordEditor, ZendalDataGuid(L"UserPassword"), false));
    box->setBackgroundColour(kWhite);
    box->setAnchor(nullptr, kPlaceTopLeft);
    entry->addChild(box);
    const Window keypad(new FormKeypad(0, 0, entry->width() - 1, 324));
    keypad->setGapY(0);
    keypad->setAnchor(box.get(), kPlaceBelow);
    keypad->build();
    entry->addChild(keypad);
    SmartCountedPtr<ZendalLayoutButton> done(new ZendalLayoutButton(ZendalDataGuid(L"Done"), 0, 0, box->width() + 35,
                                                                    64, ZendalLayoutButton::kStyleShaded));
    done->setGapY(8);
    done->setAnchor(keypad.get(), kPlaceBelow);
    done->setTextStyle(OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 48, 0));
    entry->addChild(done);
    body->addChild(entry);
    body->setSize(entry->x() + entry->width() - 1, entry->y() + entry->height() - 1);

    const Window band = Plain(body->width(), 88);
    band->setAnchor(nullptr, kPlaceTopLeft);
    m_messageKey = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"SelectAccount"));
    const Window label(new ZendalLayoutVariableLabel(0, 0, band->width() - 20, 88, m_messageKey, false, false, false));
    label->setTextStyle(OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 24, 0));
    label->setTextColour(kWhite);
    label->setAnchor(nullptr, kPlaceTopLeft);
    band->addChild(label);
    frame->addChild(band);
    body->setAnchor(band.get(), kPlaceBelow);
    frame->addChild(body);
    frame->setSize(body->x() + body->width(), body->y() + body->height());
    frame->setGapX(0);
    frame->setGapY(0);
    frame->setAnchor(nullptr, kPlaceCentre);
    frame->placeByAnchor(this);
    frame->setGapY(-40);
    addChild(frame);

    addChild(CornerButton(L"ResetPassword", kPlaceBottomLeft));
    addChild(CornerButton(L"Exit", kPlaceBottomRight));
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
