#pragma once

#include "PasswordPage.h"

// The page on which a user whose password has expired types a new one twice; when both agree it
// becomes the password and the main screen opens. Only the password changes: its date stays, so an
// expired password leads here again at the next login.
class FormNewPassword : public PasswordPage {
public:
    FormNewPassword();
    ~FormNewPassword() override;

    void build() override;
    Window createInstance() override;

    void checkNewPassword();

    const SmartCountedPtr<ZendalData>& messageKey() const { return m_messageKey; }
    const SmartCountedPtr<ZendalData>& newPassword() const { return m_newPassword; }
    const SmartCountedPtr<ZendalData>& confirmPassword() const { return m_confirmPassword; }
    SmartCountedPtr<ZendalEditing> passwordEditor() const override { return m_newPasswordEditor; }
    const SmartCountedPtr<ZendalEditing>& confirmPasswordEditor() const { return m_confirmPasswordEditor; }

protected:
    void check() override { checkNewPassword(); }

private:
    void refuse(const wchar_t* messageKey);

    SmartCountedPtr<ZendalData> m_messageKey;
    SmartCountedPtr<ZendalData> m_newPassword;
    SmartCountedPtr<ZendalEditing> m_newPasswordEditor;
    SmartCountedPtr<ZendalData> m_confirmPassword;
    SmartCountedPtr<ZendalEditing> m_confirmPasswordEditor;
};
