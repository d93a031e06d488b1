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
    // The page with the second column of user buttons cut into columns of `laterRows` (0: not cut).
    void layOut(int laterRows);
    // The buttons of the enabled accounts (service accounts only when shown): five in the first
    // column, the rest down the second. The column grows to hold them.
    void addUserButtons(ZendalLayoutWindow& column, int laterRows);
    // The frame's top and every user button's bottom stay on the page.
    bool userButtonsFitPage() const;
    void setMessage(const wchar_t* key);

    ZendalLayoutWindow* m_userColumn = nullptr;

    SmartCountedPtr<ZendalData> m_messageKey;
    SmartCountedPtr<ZendalData> m_password;
    SmartCountedPtr<ZendalEditing> m_passwordEditor;
};
