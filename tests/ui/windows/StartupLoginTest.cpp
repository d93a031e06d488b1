#include "WindowsTestSupport.h"

#include "FormStartupLogin.h"
#include "OsLoginOption.h"
#include "StoredTime.h"
#include "StoredTimeClock.h"
#include "ZendalData.h"
#include "ZendalEditing.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class StartupLoginTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        ForgetOsLoginOption();
        m_page = SmartCountedPtr<FormStartupLogin>(new FormStartupLogin());
        m_page->setSize(1024, 768);
    }
    void TearDown() override {
        ForgetOsLoginOption();
        WindowsFixture::TearDown();
    }
    void post(const wchar_t* id) { m_page->handleEvent(ZendalDataGuid(id), 300, {}, {}, {}, {}, {}); }
    std::wstring message() const { return m_page->messageKey()->toWideString(); }
    // Typed into the focused password box.
    void type(const std::wstring& text) { m_page->passwordEditor()->insertText(text); }
    // The user buttons in the order the column holds them.
    std::vector<ZendalLayoutWindow*> userButtons() {
        std::vector<ZendalLayoutWindow*> buttons;
        const auto& column = m_page->children()[0]->children()[1]->children()[0];
        for (const auto& button : column->children())
            buttons.push_back(button.get());
        return buttons;
    }

    SmartCountedPtr<FormStartupLogin> m_page;
};

struct LoginCase {
    const char* name;
    const wchar_t* user;
    const wchar_t* stored;
    const wchar_t* typed;
    bool accepted;
};

void PrintTo(const LoginCase& login, std::ostream* out) {
    *out << login.name;
}

class LocalLoginTable : public StartupLoginTest, public testing::WithParamInterface<LoginCase> {};

TEST_P(LocalLoginTable, TheTypedPasswordIsCheckedAgainstTheAccountsOwn) {
    const LoginCase& login = GetParam();
    m_page->build();
    const auto user = users().findUser(ZendalDataGuid(login.user));
    ASSERT_TRUE(user->setPasswordFromTyped(login.stored));
    post(login.user);
    EXPECT_FALSE(LoginGate::isAuthenticated()) << "a user button only chooses";
    takePosted();
    type(login.typed);
    post(L"Done");
    EXPECT_TRUE(m_page->password()->toWideString().empty());
    EXPECT_EQ(users().currentUser(), user) << "the chosen user stays either way";
    EXPECT_EQ(LoginGate::isAuthenticated(), login.accepted);
    if (login.accepted) {
        EXPECT_EQ(message(), L"SelectAccount");
        const auto posted = takePosted();
        ASSERT_GE(posted.size(), 2u);
        EXPECT_EQ(posted[0], L"StandardDesktop");
        EXPECT_EQ(posted[1], L"Home");
    } else {
        EXPECT_EQ(message(), L"WrongPassword");
        EXPECT_TRUE(takePosted().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalLoginTable,
    testing::Values(LoginCase{"Right", L"User1", L"Secret7", L"Secret7", true},
                    LoginCase{"CaseDiffers", L"User1", L"Secret7", L"secret7", false},
                    LoginCase{"EmptyForEmpty", L"UserAdministrator", L"", L"", true},
                    LoginCase{"TypedForEmpty", L"UserAdministrator", L"", L"x", false},
                    LoginCase{"ServiceAccount", L"UserDistributor", L"4711", L"4711", true},
                    LoginCase{"ServiceAccountWrong", L"UserDistributor", L"4711", L"4712", false}),
    [](const testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

TEST_F(StartupLoginTest, WithoutAChosenUserDoneOnlyAsksForOne) {
    m_page->build();
    takePosted();
    post(L"Done");
    EXPECT_EQ(message(), L"SelectUserAccount");
    EXPECT_TRUE(takePosted().empty());
}

TEST_F(StartupLoginTest, AnExpiredPasswordPostsOnlyTheNewPasswordPrompt) {
    m_page->build();
    const auto user = users().findUser(ZendalDataGuid(L"User1"));
    user->setFieldText(ZendalDataGuid(L"DateEntered"), FormatStoredTime(StoredTimeClock::current().now() - 90 * 86400));
    user->setFieldText(ZendalDataGuid(L"ForceNewPassword"), L"30");
    ASSERT_TRUE(user->isPasswordExpired());
    post(L"User1");
    takePosted();
    post(L"Done");
    EXPECT_EQ(takePosted(), (std::vector<std::wstring>{L"NewPasswordPrompt"}));
    EXPECT_FALSE(LoginGate::isAuthenticated());
}

TEST_F(StartupLoginTest, SixAccountsFillTheFirstColumnAndStartASecond) {
    for (const wchar_t* key : {L"User2", L"User3", L"User4", L"User5"})
        users().findUser(ZendalDataGuid(key))->setFieldText(ZendalDataGuid(L"AccountEnabled"), L"Yes");
    m_page->build();
    const auto buttons = userButtons();
    ASSERT_EQ(buttons.size(), 6u) << "UserAdministrator, User1 to User5; the service accounts want Shift";
    EXPECT_EQ(buttons[0]->id().text(), L"UserAdministrator");
    for (int index = 1; index < 5; ++index) {
        EXPECT_EQ(buttons[index]->x(), buttons[0]->x());
        EXPECT_GT(buttons[index]->y(), buttons[index - 1]->y());
    }
    EXPECT_EQ(buttons[5]->y(), buttons[0]->y());
    EXPECT_GT(buttons[5]->x(), buttons[0]->x());
}

TEST_F(StartupLoginTest, OnlyServiceAccountsEnabledAreListedWithoutShift) {
    for (const wchar_t* key : {L"UserAdministrator", L"User1"})
        users().findUser(ZendalDataGuid(key))->setFieldText(ZendalDataGuid(L"AccountEnabled"), L"No");
    m_page->build();
    const auto buttons = userButtons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->id().text(), L"UserDistributor");
}

} // namespace
