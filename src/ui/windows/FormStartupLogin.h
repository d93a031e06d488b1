#pragma once

#include "LoginPage.h"

class ZendalData;
class ZendalEditing;

// The page on which an operator chooses an account and types its password before the main screen
// opens. Built once and kept: its buttons, message and chosen user come back on every visit.
class FormStartupLogin : public LoginPage {
public:
    FormStartupLogin();
    ~FormStartupLogin() override;

    void build() override;
    // The user buttons make their user current (chosen only); "Done" and "MeasEnter" check the password.
    // Every event it takes answers 6200, so the parent goes on offering it.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override;

    // The password check of the current user.
    void checkLogin();

    const SmartCountedPtr<ZendalData>& messageKey() const { return m_messageKey; }
    const SmartCountedPtr<ZendalData>& password() const { return m_password; }
    SmartCountedPtr<ZendalEditing> passwordEditor() const override { return m_passwordEditor; }

protected:
    void check() override { checkLogin(); }

private:
    // The buttons of the enabled accounts (service accounts only when shown), five a column.
    int addUserButtons(ZendalLayoutWindow& column);
    void setMessage(const wchar_t* key);

    SmartCountedPtr<ZendalData> m_messageKey;
    SmartCountedPtr<ZendalData> m_password;
    SmartCountedPtr<ZendalEditing> m_passwordEditor;
};
