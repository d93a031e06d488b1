/*
 * Offers a button per selectable account and a password box, and lets the chosen user through when
 * the password is accepted. build() lays the page out, possibly several times, until the user
 * buttons fit. A press on a user button makes that user current in the security manager, and the
 * check later reads the user from there, so the choice is not stored in the page. An accepted
 * login goes to the main screen, or to the prompt for a new password when the old one has expired.
 */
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

#include <algorithm>

namespace {

constexpr int kButtonsPerColumn = 5;

bool IsUserKey(const std::wstring& id) {
    for (const wchar_t* key : {L"UserFactory", L"UserSubsidary", L"UserOEM", L"UserDistributor", L"UserAdministrator",
                               L"User1", L"User2", L"User3", L"User4", L"User5", L"UserTechSupport"})
        if (id == key)
            return true;
    // Keys outside the fixed list count as users when they have a nonzero extra user number; an
    // event with another key goes on to the remaining branches and the base class.
    return ExtraUserNumber(ZendalDataGuid(id)) != 0;
}

} // namespace

FormStartupLogin::FormStartupLogin() = default;

FormStartupLogin::~FormStartupLogin() = default;

void FormStartupLogin::build() {
    // Shift is read once, while the page is built; holding it later has no effect here.
    if (OSMainAccess::current()->isShiftDown())
        ZendalSecurityManager::instance().setShowServiceUsers(true);
    layOut(0);
    // The column holds nothing but user buttons, so this is the number beyond the first five; it
    // is zero or negative when they all fit the first column.
    const int secondColumn = static_cast<int>(m_userColumn->children().size()) - kButtonsPerColumn;
    if (secondColumn <= kButtonsPerColumn || userButtonsFitPage())
        return;
    // A second column that would take the page past its edges is cut to the most rows that keep the
    // page on it (never fewer than the first column's), the rest in further columns of as many rows.
    int fitting = kButtonsPerColumn;
    int tooMany = secondColumn;
    // Halves the range between a row count taken as fitting and one known to be too long. With 22
    // buttons the second column has 17: if the page has room for nine rows, the tries are 11 (too
    // long), 8 (fits), 9 (fits) and 10 (too long), which leaves 9.
    while (tooMany - fitting > 1) {
        const int rows = (fitting + tooMany) / 2;
        layOut(rows);
        (userButtonsFitPage() ? fitting : tooMany) = rows;
    }
    // The last try may have been one that did not fit, so the page is laid out once more with the
    // count that was kept.
    layOut(fitting);
}

void FormStartupLogin::layOut(int laterRows) {
    // Each try starts from an empty page. The old column goes with its children, so m_userColumn
    // must not be used until it is set again below.
    removeAllChildren();
    setBackgroundColour(kPageColour);
    RequestRedraw();
    const Window frame = plainWindow(width(), height());
    const Window body = plainWindow(600, 300);
    const Window users = plainWindow(200, 450);
    users->setAnchor(nullptr, kPlaceTopLeft);
    paintAsColumn(*users);
    addUserButtons(*users, laterRows);
    body->addChild(users);
    m_userColumn = users.get();

    const Window entry = plainWindow(220, 450);
    entry->setAnchor(users.get(), kPlaceRight);
    paintAsColumn(*entry);
    // Value and editor are made anew with the page, so text typed into an earlier layout is not
    // carried over.
    m_password = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString());
    m_passwordEditor = makePasswordEditor();
    const Window box = passwordBox(L"UserPassword", entry->width() - 57, m_password, m_passwordEditor);
    entry->addChild(box);
    addKeypadAndDone(*entry, box.get(), box->width() + 35, 8);
    body->addChild(entry);
    // A second column longer than the entry column makes the body as long, so its buttons take presses.
    body->setSize(entry->x() + entry->width() - 1,
                  std::max(entry->y() + entry->height(), users->y() + users->height()) - 1);

    const Window band = plainWindow(body->width(), 88);
    band->setAnchor(nullptr, kPlaceTopLeft);
    m_messageKey = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"SelectAccount"));
    band->addChild(messageLabel(m_messageKey, band->width() - 20, 88));
    frame->addChild(band);
    body->setAnchor(band.get(), kPlaceBelow);
    frame->addChild(body);
    // The frame is added only when its contents have their sizes, since it is centred by the body.
    addCentredFrame(frame, *body);

    addChild(cornerButton(L"ResetPassword", kPlaceBottomLeft));
    addChild(cornerButton(L"Exit", kPlaceBottomRight));
    focusFirst();
}

bool FormStartupLogin::userButtonsFitPage() const {
    // The frame is centred 40 pixels above the middle: its top leaves the page first.
    if (children().empty() || children().front()->y() < 0)
        return false;
    for (const Window& button : m_userColumn->children()) {
        int bottom = button->y() + button->height();
        // Adds up the offsets of the column and the windows around it to turn the button's bottom
        // into page coordinates. A button ending at 364 in a column at 0, in a body at 88, in a
        // frame at 50 ends at 502 on the page.
        for (const ZendalLayoutWindow* around = m_userColumn; around && around != this;
             around = around->parent())
            bottom += around->y();
        if (bottom > height())
            return false;
    }
    return true;
}

void FormStartupLogin::addUserButtons(ZendalLayoutWindow& column, int laterRows) {
    ZendalSecurityManager& security = ZendalSecurityManager::instance();
    // The second pass runs only if the first made no button, after the service accounts have been
    // switched on. If no account is enabled at all, it makes none either and the column keeps its
    // size.
    for (int pass = 0; pass < 2; ++pass) {
        int made = 0;
        ZendalLayoutWindow* previous = nullptr;
        ZendalLayoutWindow* columnTop = nullptr;
        int right = 0;
        int bottom = 0;
        for (std::int32_t index = 0; index < security.count(); ++index) {
            const auto user = security.at(index);
            // Disabled accounts are skipped before they are counted, so they leave no gap in the
            // columns.
            if (!user->fieldEquals(ZendalDataGuid(L"AccountEnabled"), L"Yes"))
                continue;
            if (user->isSpecialLogin() && !security.showServiceUsers())
                continue;
            const ZendalDataGuid key = user->recordKey();
            const Window button(new LayoutUserButton(key, 0, 0, 132, 64, key));
            // Five in the first column, the rest down the second; only a cut second column starts more.
            const bool startsColumn =
                made == kButtonsPerColumn ||
                (laterRows > 0 && made > kButtonsPerColumn && (made - kButtonsPerColumn) % laterRows == 0);
            if (made == 0)
                button->setAnchor(nullptr, kPlaceTopLeft);
            else if (startsColumn)
                button->setAnchor(columnTop, kPlaceRight);
            else
                button->setAnchor(previous, kPlaceBelow);
            if (made == 0 || startsColumn)
                columnTop = button.get();
            column.addChild(button);
            previous = button.get();
            right = std::max(right, button->x() + button->width());
            bottom = std::max(bottom, button->y() + button->height());
            ++made;
        }
        if (made > 0) {
            // The width follows the buttons while the height can only grow, so a short list keeps
            // the column's initial height.
            column.setSize(right + 9, std::max(column.height(), bottom + 9));
            return;
        }
        // Only service accounts are enabled: they are offered without Shift.
        security.setShowServiceUsers(true);
    }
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
        // Choosing a user only makes it current; the password is checked on "Done" or "MeasEnter".
        security.setCurrentUser(security.findUser(key));
        LoginGate::beginLogin();
        setMessage(L"SelectAccount");
        return LayoutCode::kEventNotHandled;
    }
    // Nothing is done here; the answer keeps the event from the base class and leaves it to the
    // parent.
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
    // Taking the focus away moves the typed text from the editor into m_password, so this must
    // come before the password is read.
    clearFocusInTree();
    const bool accepted = user->acceptsLogin(m_password->toWideString(), OsLoginOption());
    // Value and editor are emptied before the result is looked at, so the typed text stays on the
    // page after neither success nor failure.
    m_password->fromWideString(L"");
    m_passwordEditor->setText(L"");
    if (!accepted) {
        setMessage(L"WrongPassword");
        focusFirst();
        return;
    }
    setMessage(L"SelectAccount");
    // Asked only after the password was accepted; the main screen is not opened on this path.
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
