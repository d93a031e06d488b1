/*
 * Drives the startup login page by events and by routed clicks, and checks the messages it posts,
 * the message key it shows and the state of the login gate. The fixture makes the page but leaves
 * build() to each test, because the accounts enabled at that moment decide which user buttons are
 * listed. A login has a fixed order: an account's key chooses the user, the text goes into the
 * password box, and Done checks it. Tests empty the posted messages first, so that a comparison
 * sees only the step in question.
 */
#include "WindowsTestSupport.h"

#include "FormStartupLogin.h"
#include "LayoutHost.h"
#include "OsLoginOption.h"
#include "StoredTime.h"
#include "StoredTimeClock.h"
#include "ZendalData.h"
#include "ZendalEditing.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace {

class StartupLoginTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // Forgotten before the page is made and again in TearDown, so an option kept by one test
        // cannot change the page of the next.
        ForgetOsLoginOption();
        m_page = SmartCountedPtr<FormStartupLogin>(new FormStartupLogin());
        m_page->setSize(1024, 768);
    }
    void TearDown() override {
        ForgetOsLoginOption();
        WindowsFixture::TearDown();
    }
    // Every argument but the code and the id is empty, so the id alone tells the page whether an
    // account or Done was meant.
    void post(const wchar_t* id) { m_page->handleEvent(ZendalDataGuid(id), 300, {}, {}, {}, {}, {}); }
    std::wstring message() const { return m_page->messageKey()->toWideString(); }
    // Typed into the focused password box.
    void type(const std::wstring& text) { m_page->passwordEditor()->insertText(text); }
    // The user buttons in the order the column holds them.
    std::vector<ZendalLayoutWindow*> userButtons() {
        std::vector<ZendalLayoutWindow*> buttons;
        // The column is found by position: the page's first child, that one's second child, and
        // its first child. A change in the order in which the page adds its children breaks each
        // test that uses this helper. The pointers returned are borrowed and own nothing.
        const auto& column = m_page->children()[0]->children()[1]->children()[0];
        for (const auto& button : column->children())
            buttons.push_back(button.get());
        return buttons;
    }

    SmartCountedPtr<FormStartupLogin> m_page;
};

// One login attempt: the password set on the account, the one typed into the box, and whether the
// gate must open.
struct LoginCase {
    const char* name;
    // Used twice, as the key that finds the account and as the event id that chooses it on the
    // page.
    const wchar_t* user;
    const wchar_t* stored;
    const wchar_t* typed;
    bool accepted;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the struct's raw bytes.
void PrintTo(const LoginCase& login, std::ostream* out) {
    *out << login.name;
}

class LocalLoginTable : public StartupLoginTest, public testing::WithParamInterface<LoginCase> {};

TEST_P(LocalLoginTable, TheTypedPasswordIsCheckedAgainstTheAccountsOwn) {
    const LoginCase& login = GetParam();
    m_page->build();
    const auto user = users().findUser(ZendalDataGuid(login.user));
    // Set after build(), so the page cannot pass by comparing with something it read from the
    // account while it was being built.
    ASSERT_TRUE(user->setPasswordFromTyped(login.stored));
    post(login.user);
    EXPECT_FALSE(LoginGate::isAuthenticated()) << "a user button only chooses";
    // Drops whatever building and choosing posted, so the check below sees the messages of Done
    // alone.
    takePosted();
    type(login.typed);
    post(L"Done");
    // The box is emptied after a refusal as well as after a success, so no typed text is left for
    // the next attempt.
    EXPECT_TRUE(m_page->password()->toWideString().empty());
    EXPECT_EQ(users().currentUser(), user) << "the chosen user stays either way";
    EXPECT_EQ(LoginGate::isAuthenticated(), login.accepted);
    if (login.accepted) {
        EXPECT_EQ(message(), L"SelectAccount");
        const auto posted = takePosted();
        // More messages may follow, but the first two must be these and in this order. The
        // assertion also guards the indexing below.
        ASSERT_GE(posted.size(), 2u);
        EXPECT_EQ(posted[0], L"StandardDesktop");
        EXPECT_EQ(posted[1], L"Home");
    } else {
        EXPECT_EQ(message(), L"WrongPassword");
        EXPECT_TRUE(takePosted().empty());
    }
}

// The rows pair up: Secret7 against secret7 shows that case counts, and an empty stored password
// takes an empty entry but not "x". The service account rows post the account's key directly, so
// they do not depend on its button being listed.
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
    // The password was entered 90 * 86400 = 7,776,000 seconds ago, which is 90 days and well past
    // the limit of 30 set next.
    user->setFieldText(ZendalDataGuid(L"DateEntered"), FormatStoredTime(StoredTimeClock::current().now() - 90 * 86400));
    user->setFieldText(ZendalDataGuid(L"ForceNewPassword"), L"30");
    // Confirms the setup on its own, so that a later failure points to the page and not to the
    // dates.
    ASSERT_TRUE(user->isPasswordExpired());
    post(L"User1");
    takePosted();
    // Nothing is typed before Done. The expected list is compared whole, so a desktop message
    // beside the prompt would fail the test.
    post(L"Done");
    EXPECT_EQ(takePosted(), (std::vector<std::wstring>{L"NewPasswordPrompt"}));
    EXPECT_FALSE(LoginGate::isAuthenticated());
}

TEST_F(StartupLoginTest, SixAccountsFillTheFirstColumnAndStartASecond) {
    // These four join UserAdministrator and User1, which are already enabled, and make six. It has
    // to happen before build().
    for (const wchar_t* key : {L"User2", L"User3", L"User4", L"User5"})
        users().findUser(ZendalDataGuid(key))->setFieldText(ZendalDataGuid(L"AccountEnabled"), L"Yes");
    m_page->build();
    const auto buttons = userButtons();
    ASSERT_EQ(buttons.size(), 6u) << "UserAdministrator, User1 to User5; the service accounts want Shift";
    EXPECT_EQ(buttons[0]->id().text(), L"UserAdministrator");
    // Buttons 1 to 4 stay under button 0, each lower than the one before. Button 5 is the first
    // that must be back at the top and further right.
    for (int index = 1; index < 5; ++index) {
        EXPECT_EQ(buttons[index]->x(), buttons[0]->x());
        EXPECT_GT(buttons[index]->y(), buttons[index - 1]->y());
    }
    EXPECT_EQ(buttons[5]->y(), buttons[0]->y());
    EXPECT_GT(buttons[5]->x(), buttons[0]->x());
}

TEST_F(StartupLoginTest, OnlyServiceAccountsEnabledAreListedWithoutShift) {
    // With both ordinary accounts switched off, the service account is listed though no Shift is
    // held; otherwise nobody could be chosen.
    for (const wchar_t* key : {L"UserAdministrator", L"User1"})
        users().findUser(ZendalDataGuid(key))->setFieldText(ZendalDataGuid(L"AccountEnabled"), L"No");
    m_page->build();
    const auto buttons = userButtons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->id().text(), L"UserDistributor");
}

// The window's top left corner and bottom in the page's coordinates.
std::array<int, 3> InPage(const ZendalLayoutWindow& window, const ZendalLayoutWindow& page) {
    std::array<int, 3> place{window.x(), window.y(), window.y() + window.height()};
    // Each ancestor's offset is added up to, but not including, the page. A window at 5,10 with
    // height 64 inside a parent at 100,200 gives 105, 210 and 274. The walk also ends at a window
    // without a parent.
    for (const ZendalLayoutWindow* around = window.parent(); around && around != &page;
         around = around->parent()) {
        place[0] += around->x();
        place[1] += around->y();
        place[2] += around->y();
    }
    return place;
}

struct ManyAccountsCase {
    const char* name;
    int accounts;
};

void PrintTo(const ManyAccountsCase& many, std::ostream* out) {
    *out << many.name;
}

class ManyAccountsTable : public StartupLoginTest, public testing::WithParamInterface<ManyAccountsCase> {};

// From the sixth on the buttons go down the second column as long as the page holds them; beyond that
// they go on in further columns of as many rows. Every button stays on the page and takes its click.
TEST_P(ManyAccountsTable, TheSecondColumnRunsDownAsFarAsThePageHoldsIt) {
    const int accounts = GetParam().accounts;
    int enabled = 0;
    for (std::int32_t index = 0; index < users().count(); ++index) {
        const auto user = users().at(index);
        // Enables ordinary accounts from the front until the wanted number is reached and switches
        // all others off, service accounts included, so the number of buttons is known exactly.
        const bool enable = !user->isSpecialLogin() && enabled < accounts;
        user->setFieldText(ZendalDataGuid(L"AccountEnabled"), enable ? L"Yes" : L"No");
        enabled += enable ? 1 : 0;
    }
    // Fails here if the store has fewer ordinary accounts than the case asks for, before the
    // layout checks can mislead.
    ASSERT_EQ(enabled, accounts);
    const ZendalInstanceSeam<LayoutHost>::Scoped useHost(&m_product);
    m_page->setSize(1280, 1024);
    m_page->build();
    const auto buttons = userButtons();
    ASSERT_EQ(static_cast<int>(buttons.size()), accounts);
    // Both steps are measured from the page and not written down as numbers. Button 5 opens the
    // second column, so at least six buttons are needed.
    const int rowStep = buttons[1]->y() - buttons[0]->y();
    const int columnStep = buttons[5]->x() - buttons[0]->x();
    EXPECT_GE(m_page->children()[0]->y(), 0) << "the message band stays on the page";
    // Counts the buttons from index 5 on that share its x, which is the height of the second
    // column. For 14 accounts that is 14 - 5 = 9.
    std::size_t rows = 0;
    while (5 + rows < buttons.size() && buttons[5 + rows]->x() == buttons[5]->x())
        ++rows;
    if (accounts == 14)
        EXPECT_EQ(rows, 9u) << "the page holds the whole second column";
    else
        EXPECT_GE(rows, 5u);
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        // The first column has five places and each later one has rows. With rows at 9, index 13
        // gives row 8 and its column top is button 5, while index 14 gives row 0 and opens the
        // third column.
        const std::size_t row = index < 5 ? index : (index - 5) % rows;
        const ZendalLayoutWindow* columnTop = buttons[index < 5 ? 0 : index - row];
        if (row > 0) {
            EXPECT_EQ(buttons[index]->x(), columnTop->x()) << index;
            EXPECT_EQ(buttons[index]->y(), buttons[index - 1]->y() + rowStep) << index;
        } else if (index > 0) {
            EXPECT_EQ(buttons[index]->y(), buttons[0]->y()) << index;
            // A column top is compared with the top one column to the left. That is button 0 for
            // the second column and the button rows places earlier for later ones: with rows at 9,
            // index 14 is measured against index 5.
            EXPECT_EQ(buttons[index]->x(), buttons[index < 5 + rows ? 0 : index - rows]->x() + columnStep)
                << index;
        }
        const auto [x, y, bottom] = InPage(*buttons[index], *m_page);
        EXPECT_LE(bottom, 1024) << index;
        takePosted();
        int closeFlag = 0;
        // A click takes both the press and the release. The point is given in page coordinates, 66
        // right and 32 down from the button's corner, so routing has to find the button through
        // all the windows around it.
        for (const int kind : {ZendalLayoutEvent::kLeftDown, ZendalLayoutEvent::kLeftUp})
            m_page->routePointerEvent(ZendalLayoutEvent(kind, x + 66, y + 32), &closeFlag);
        EXPECT_EQ(takePosted(), std::vector<std::wstring>{buttons[index]->id().text()}) << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Accounts, ManyAccountsTable,
                         testing::Values(ManyAccountsCase{"Fourteen", 14}, ManyAccountsCase{"Thirty", 30}),
                         [](const testing::TestParamInfo<ManyAccountsCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
