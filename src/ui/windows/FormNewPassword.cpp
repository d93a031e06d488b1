/*
 * Takes a new password in two boxes and stores it for the current user once both boxes agree.
 * build() creates a value and an editor for each box, the check compares the two values and passes
 * the text to the user, and a mismatch or a rejected password goes through refuse(). build() has
 * to run before any check, because it creates the values and editors that the check reads.
 */
#include "FormNewPassword.h"

#include "ZendalData.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"
#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"

FormNewPassword::FormNewPassword() = default;

FormNewPassword::~FormNewPassword() = default;

void FormNewPassword::build() {
    m_messageKey = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"ChangePasswordLabel"));
    m_newPassword = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString());
    m_newPasswordEditor = makePasswordEditor();
    m_confirmPassword = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString());
    m_confirmPasswordEditor = makePasswordEditor();
    ZendalLayoutWindow& band =
        buildForm(passwordBox(L"UserPassword", kRowWidth, m_newPassword, m_newPasswordEditor), m_confirmPassword,
                  m_confirmPasswordEditor);
    band.addChild(messageLabel(m_messageKey, band.width() - 20, 80));
    addChild(cornerButton(L"Logout", kPlaceBottomLeft));
    addChild(cornerButton(L"Exit", kPlaceBottomRight));
    focusFirst();
}

void FormNewPassword::checkNewPassword() {
    const auto user = ZendalSecurityManager::instance().currentUser();
    if (!user) {
        m_messageKey->fromWideString(L"SelectUserAccount");
        return;
    }
    // Losing the focus stores what the boxes hold.
    clearFocusInTree();
    const std::wstring typed = m_newPassword->toWideString();
    // The comparison comes first, so the user's password is touched only when both texts are
    // equal; a false answer from the user ends in the same refusal.
    if (typed != m_confirmPassword->toWideString() || !user->setPasswordFromTyped(typed)) {
        refuse(L"IncorrectPassword");
        return;
    }
    m_newPassword->fromWideString(L"");
    m_newPasswordEditor->setText(L"");
    m_messageKey->fromWideString(L"SelectAccount");
    openMainScreen();
}

void FormNewPassword::refuse(const wchar_t* messageKey) {
    // Value and editor each hold the text, so both are emptied for both boxes before the focus
    // returns for another try.
    for (const auto& [value, editor] : {std::pair{m_newPassword, m_newPasswordEditor},
                                        std::pair{m_confirmPassword, m_confirmPasswordEditor}}) {
        value->fromWideString(L"");
        editor->setText(L"");
    }
    m_messageKey->fromWideString(messageKey);
    focusFirst();
}

ZendalLayoutWindow::Window FormNewPassword::createInstance() {
    return Window(new FormNewPassword());
}
