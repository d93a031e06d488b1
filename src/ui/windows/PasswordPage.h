#pragma once

#include "LoginPage.h"

// What the new-password and reset-password pages share: the centred form with an empty message band
// over a grey column (a first row, a hidden second entry, the keypad and "Done"), and the events "Done"
// and "MeasEnter" (the page's check) and "Logout" (back to the start-up login). Made anew on every visit.
class PasswordPage : public LoginPage {
public:
    using LoginPage::LoginPage;

    // Every event it takes answers 6200, so the parent goes on offering it.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

protected:
    // The page's background and form; `firstRow` goes at the top of the column, the second entry, id
    // "ConfirmPassword2", below it. Answers the message band, still empty.
    ZendalLayoutWindow& buildForm(const Window& firstRow, const SmartCountedPtr<ZendalData>& secondValue,
                                  const SmartCountedPtr<ZendalEditing>& secondEditor);
    // The width of the column's rows.
    static constexpr int kRowWidth = 200;
};
