/*
 * Checks the pages for a new password and for resetting one by sending them the events of their
 * buttons and keypad keys, then looking at the ids they post, the login gate and the user. Both
 * fixtures begin a login before build() and discard what was posted up to then, so a test sees
 * only the posts it caused. An accepted entry opens the gate and posts StandardDesktop and then
 * Home; a refused one posts nothing and leaves the gate shut. On the reset page the entry is a
 * number computed from the challenge the page holds.
 */
#include "WindowsTestSupport.h"

#include "FormNewPassword.h"
#include "FormResetPassword.h"
#include "IniSettings.h"
#include "ZendalData.h"
#include "ZendalEditing.h"
#include "ZendalSecurityUser.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>

namespace {

// Common ground for both pages. It creates and sizes the page but does not build it, so that the
// derived fixtures can prepare the user and the login first.
template <class Page>
class PasswordPageTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        m_page = SmartCountedPtr<Page>(new Page());
        m_page->setSize(1024, 768);
    }
    void post(const std::wstring& id) { m_page->handleEvent(ZendalDataGuid(id), 300, {}, {}, {}, {}, {}); }
    // The keypad's keys for the digits, as the focused box receives them.
    void pressDigits(const std::wstring& digits) {
        // "2468" becomes the four events Keyboard2, Keyboard4, Keyboard6 and Keyboard8.
        for (const wchar_t digit : digits)
            post(std::wstring(L"Keyboard") + digit);
    }

    SmartCountedPtr<Page> m_page;
};

class NewPasswordTest : public PasswordPageTest<FormNewPassword> {
protected:
    void SetUp() override {
        PasswordPageTest::SetUp();
        m_user = users().findUser(ZendalDataGuid(L"User1"));
        // A known old password lets the tests prove that a refused entry leaves it working and an
        // accepted one replaces it.
        ASSERT_TRUE(m_user->setPasswordFromTyped(L"Old1"));
        users().setCurrentUser(m_user);
        LoginGate::beginLogin();
        m_page->build();
        takePosted();
    }
    // Both entries as typed into their boxes, the keypad's Enter moving from the first to the second.
    void typeBoth(const std::wstring& first, const std::wstring& second) {
        m_page->passwordEditor()->insertText(first);
        post(L"KeyboardEnterField");
        m_page->confirmPasswordEditor()->insertText(second);
    }
    // This is the key of the phrase, not its wording, so the checks do not depend on a language.
    std::wstring message() const { return m_page->messageKey()->toWideString(); }

    SmartCountedPtr<ZendalSecurityUser> m_user;
};

struct NewPasswordCase {
    const char* name;
    const wchar_t* first;
    const wchar_t* second;
    bool accepted;
};

void PrintTo(const NewPasswordCase& entry, std::ostream* out) {
    *out << entry.name;
}

class NewPasswordTable : public NewPasswordTest, public testing::WithParamInterface<NewPasswordCase> {};

TEST_P(NewPasswordTable, EqualEntriesBecomeThePasswordAndOpenTheMainScreen) {
    const NewPasswordCase& entry = GetParam();
    const std::wstring dateBefore = m_user->fieldText(ZendalDataGuid(L"DateEntered"));
    typeBoth(entry.first, entry.second);
    post(L"Done");
    const auto posted = takePosted();
    EXPECT_EQ(LoginGate::isAuthenticated(), entry.accepted);
    if (entry.accepted) {
        EXPECT_TRUE(m_user->checkPassword(entry.first));
        EXPECT_FALSE(m_user->checkPassword(L"Old1"));
        EXPECT_EQ(message(), L"SelectAccount");
        // Further ids may follow these two, but the desktop has to come before the home page.
        ASSERT_GE(posted.size(), 2u);
        EXPECT_EQ(posted[0], L"StandardDesktop");
        EXPECT_EQ(posted[1], L"Home");
        // Success empties only the first entry and leaves the second as typed. After a refusal
        // both are empty.
        EXPECT_TRUE(m_page->newPassword()->toWideString().empty());
        EXPECT_EQ(m_page->confirmPassword()->toWideString(), entry.second);
    } else {
        EXPECT_TRUE(m_user->checkPassword(L"Old1"));
        EXPECT_EQ(message(), L"IncorrectPassword");
        EXPECT_TRUE(posted.empty());
        EXPECT_TRUE(m_page->newPassword()->toWideString().empty());
        EXPECT_TRUE(m_page->confirmPassword()->toWideString().empty());
    }
    EXPECT_EQ(m_user->fieldText(ZendalDataGuid(L"DateEntered")), dateBefore) << "only the password changes";
}

// The entries must match in length and in upper and lower case: "Fresh9" equals neither "fresh9"
// nor "Fresh99". Two empty entries are equal and are accepted as well.
INSTANTIATE_TEST_SUITE_P(Cases, NewPasswordTable,
                         testing::Values(NewPasswordCase{"Equal", L"Fresh9", L"Fresh9", true},
                                         NewPasswordCase{"CaseDiffers", L"Fresh9", L"fresh9", false},
                                         NewPasswordCase{"BothEmpty", L"", L"", true},
                                         NewPasswordCase{"SecondLonger", L"Fresh9", L"Fresh99", false}),
                         [](const testing::TestParamInfo<NewPasswordCase>& info) { return std::string(info.param.name); });

TEST_F(NewPasswordTest, KeypadDigitsFillTheEntriesAndEnterChecksThem) {
    pressDigits(L"2468");
    post(L"KeyboardEnterField");
    pressDigits(L"2468");
    // In the second box Enter comes as the character 13, a carriage return, and no longer as the
    // keypad's event. It does the work of Done.
    const ZendalLayoutEvent enter(ZendalLayoutEvent::kCharacter, char16_t{13});
    ASSERT_TRUE(m_page->acceptsPointerEvent(enter));
    EXPECT_TRUE(m_page->handleInput(enter, nullptr));
    EXPECT_TRUE(m_user->checkPassword(L"2468"));
    EXPECT_EQ(takePosted().front(), L"StandardDesktop");
}

TEST_F(NewPasswordTest, ASeventeenthCharacterIsNotTaken) {
    // The letters a to q are seventeen. Both boxes take sixteen, so their text ends at p.
    for (const wchar_t typed : std::wstring(L"abcdefghijklmnopq")) {
        m_page->passwordEditor()->typeCharacter(typed);
        m_page->confirmPasswordEditor()->typeCharacter(typed);
    }
    EXPECT_EQ(m_page->passwordEditor()->text(), L"abcdefghijklmnop");
    EXPECT_EQ(m_page->confirmPasswordEditor()->text(), L"abcdefghijklmnop");
}

TEST_F(NewPasswordTest, WithoutACurrentUserItAsksForOne) {
    // Takes away the user chosen in SetUp(). The entries are equal, so the missing account is the
    // only reason left for a refusal.
    users().setCurrentUser({});
    typeBoth(L"Fresh9", L"Fresh9");
    post(L"Done");
    EXPECT_EQ(message(), L"SelectUserAccount");
    EXPECT_TRUE(takePosted().empty());
}

// Placed inside the page, not at its top-left corner: the form 40 pixels above the middle, the two
// buttons 10 pixels in from the bottom corners.
TEST_F(NewPasswordTest, TheFormSitsAboveTheMiddleAndLogoutAndExitInTheBottomCorners) {
    const auto rectangle = [](const ZendalLayoutWindow& window) {
        return std::array<int, 4>{window.x(), window.y(), window.width(), window.height()};
    };
    const ZendalLayoutWindow& frame = *m_page->children().front();
    // The form's size is read from the form, so only its place is fixed here: centred across, and
    // 40 above the centre down the page.
    EXPECT_EQ(rectangle(frame), (std::array<int, 4>{(1024 - frame.width()) / 2, (768 - frame.height()) / 2 - 40,
                                                     frame.width(), frame.height()}));
    // Collected by id, so an additional child with an id would fail the comparison just like a
    // misplaced button.
    std::map<std::wstring, std::array<int, 4>> corners;
    for (const auto& child : m_page->children())
        if (!child->id().text().empty())
            corners[child->id().text()] = rectangle(*child);
    // Both buttons start at 768 - 64 - 10 = 694 down the page. Exit starts at 1024 - 96 - 10 =
    // 918, Logout at 10.
    EXPECT_EQ(corners, (std::map<std::wstring, std::array<int, 4>>{{L"Logout", {10, 694, 96, 64}},
                                                                   {L"Exit", {918, 694, 96, 64}}}));
}

TEST_F(NewPasswordTest, LogoutBringsBackTheStartupLogin) {
    post(L"Logout");
    EXPECT_EQ(takePosted(), (std::vector<std::wstring>{L"StartupLogin"}));
}

// The response as the service computes it: challenge times 48271, remainder by 999983, times 3571, in
// 64-bit arithmetic.
std::int64_t ServiceResponse(std::int64_t challenge, std::int64_t multiplier = 48271, std::int64_t modulus = 999983,
                             std::int64_t responseMultiplier = 3571) {
    // Evaluated from left to right. For 100000 the product is 4827100000, already too large for 32
    // bits; its remainder is 182059, and times 3571 that makes 650132689.
    return challenge * multiplier % modulus * responseMultiplier;
}

class ResetPasswordTest : public PasswordPageTest<FormResetPassword> {
protected:
    void SetUp() override {
        PasswordPageTest::SetUp();
        // A fixed seed makes whatever draws from std::rand repeat from run to run.
        std::srand(7);
        LoginGate::beginLogin();
        m_page->build();
        takePosted();
    }
    void respond(std::int64_t response) { respond(std::to_wstring(response)); }
    void respond(const std::wstring& text) {
        // insertText() adds to what the box holds, and a refused response stays in it, so the box
        // is emptied before each try.
        m_page->passwordEditor()->setText(L"");
        m_page->passwordEditor()->insertText(text);
        post(L"Done");
    }
};

TEST_F(ResetPasswordTest, TheDistributorBecomesCurrentButOnlyChosen) {
    // Opening the page already makes the distributor the current user. The gate stays shut until
    // the right response is given, so being current is not the same as being logged in.
    EXPECT_EQ(users().currentUser(), users().findUser(ZendalDataGuid(L"UserDistributor")));
    EXPECT_FALSE(LoginGate::isAuthenticated());
}

TEST_F(ResetPasswordTest, ChallengesHaveSixDigitsAndChangeOnEveryVisit) {
    std::set<std::int32_t> seen;
    // Each visit is a new page with a challenge of its own. The limit of 250 leaves room for
    // numbers that happen to repeat among the 300.
    for (int visit = 0; visit < 300; ++visit) {
        FormResetPassword page;
        page.setSize(1024, 768);
        page.build();
        EXPECT_GE(page.challenge(), 100000);
        EXPECT_LE(page.challenge(), 999999);
        seen.insert(page.challenge());
    }
    EXPECT_GT(seen.size(), 250u);
}

TEST_F(ResetPasswordTest, ResponsesEqualTheServicesOverManyChallenges) {
    // Steps of 97 cover the range with 338 challenges, from 100000 to 132689.
    for (std::int32_t challenge = 100000; challenge <= 132767; challenge += 97)
        ASSERT_EQ(FormResetPassword::expectedResponse(challenge), ServiceResponse(challenge)) << challenge;
    // For 132767 the remainder is 904793, and times 3571 it gives 3231015803, above the 2147483647
    // a 32-bit int can hold. Arithmetic in 32 bits would therefore fail the loop above.
    EXPECT_GT(ServiceResponse(132767), INT32_MAX) << "the products leave the 32-bit range";
}

TEST_F(ResetPasswordTest, TheInstallationsNumbersReplaceTheDefaults) {
    WriteIniString(IniFileName, L"Security", L"ResetMultiplier", L"7");
    WriteIniString(IniFileName, L"Security", L"ResetModulus", L"1000");
    WriteIniString(IniFileName, L"Security", L"ResetResponseMultiplier", L"3");
    // 123456 * 7 = 864192, which leaves 192 when divided by 1000, and 192 * 3 = 576.
    EXPECT_EQ(FormResetPassword::expectedResponse(123456), ServiceResponse(123456, 7, 1000, 3));
    WriteIniString(IniFileName, L"Security", L"ResetModulus", L"0");
    // Only the modulus falls back. The 7 and the 3 from the file still count: 864192 is below
    // 999983 and stays as it is, and times 3 it gives 2592576.
    EXPECT_EQ(FormResetPassword::expectedResponse(123456), ServiceResponse(123456, 7, 999983, 3))
        << "a modulus of 0 would divide by zero: the default stands";
}

TEST_F(ResetPasswordTest, TheRightResponseOpensTheMainScreen) {
    respond(ServiceResponse(m_page->challenge()));
    const auto posted = takePosted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], L"StandardDesktop");
    EXPECT_EQ(posted[1], L"Home");
    EXPECT_TRUE(LoginGate::isAuthenticated());
}

TEST_F(ResetPasswordTest, AWrongOrNonNumericResponseChangesNothing) {
    // The tries are one more than the right number, letters, an empty box and the challenge
    // itself. They run one after the other on the same page, so a refusal must not upset the next
    // try.
    for (const std::wstring& typed : {std::to_wstring(ServiceResponse(m_page->challenge()) + 1), std::wstring(L"abc"),
                                      std::wstring(), std::to_wstring(m_page->challenge())}) {
        respond(typed);
        EXPECT_TRUE(takePosted().empty()) << typed;
        EXPECT_FALSE(LoginGate::isAuthenticated()) << typed;
        EXPECT_EQ(m_page->passwordEditor()->text(), typed) << "the typed response stays";
    }
}

TEST_F(ResetPasswordTest, LogoutBringsBackTheStartupLogin) {
    post(L"Logout");
    EXPECT_EQ(takePosted(), (std::vector<std::wstring>{L"StartupLogin"}));
}

} // namespace
