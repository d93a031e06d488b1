/*
 * Makes a real local account as root and checks which user and password pairs pass the
 * operating-system login, first through PamLogin directly and then through a security user's
 * acceptsLogin. SetUp makes the account anew for each test; without root or the account tools the
 * tests are skipped rather than failed.
 */
#include "PamLogin.h"
#include "SecurityTestSupport.h"
#include "ThrowAwayAccount.h"
#include "ZendalSecurityUser.h"

#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

namespace {

class PamLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test meets a
        // null m_account.
        if (!ThrowAwayAccount::canMake())
            GTEST_SKIP() << "making a local account needs root";
        m_account = std::make_unique<ThrowAwayAccount>("vntpam" + std::to_string(::getpid()), kPassword);
        if (!m_account->made())
            GTEST_SKIP() << "useradd or chpasswd is not available";
    }

    static constexpr const char* kPassword = "Pam-Test-31";
    static PamLogin::Options noDelay() {
        PamLogin::Options options;
        options.failDelay = false;
        return options;
    }

    std::unique_ptr<ThrowAwayAccount> m_account;
};

TEST_F(PamLoginTest, AcceptsALocalAccountWithItsPasswordAndRefusesAnyOther) {
    const std::string& name = m_account->name();
    EXPECT_EQ(PamLogin::login(name, kPassword, "", noDelay()), PamLogin::kAccepted);
    // The last pair is 13 bytes long: the 11 of the right password, a NUL and an x. The explicit
    // length keeps that tail, so a check that stopped at the NUL would see the right password and
    // wrongly accept it.
    const struct {
        std::string user;
        std::string password;
    } refused[] = {
        {name, "pam-test-31"},   {name, ""},      {name, std::string(kPassword) + " "},
        {name + "x", kPassword}, {"", kPassword}, {name, std::string("Pam-Test-31\0x", 13)},
    };
    for (const auto& c : refused)
        EXPECT_EQ(PamLogin::login(c.user, c.password, "", noDelay()), PamLogin::kRefused) << c.user;
    // A domain makes it another account name.
    EXPECT_EQ(PamLogin::login(name, kPassword, "example.invalid", noDelay()), PamLogin::kRefused);
}

// The login check of the start-up page: with the operating-system login on, a plain account is checked
// by its display name; a service account always by its own password.
TEST_F(PamLoginTest, TheOperatingSystemLoginChecksTheDisplayName) {
    FixedClockAndCheapHashes fixed;
    const std::wstring name = Vantrel::Text::FromUtf8(m_account->name());
    ZendalSecurityUser plain(L"User1", name, L"", L"Yes", L"0", L"No");
    ASSERT_TRUE(plain.setPasswordFromTyped(L"own-pw"));
    // The second argument turns the operating-system login on (1) or off (0), and the password
    // that counts changes with it.
    EXPECT_TRUE(plain.acceptsLogin(L"Pam-Test-31", 1));
    EXPECT_TRUE(plain.acceptsLogin(L"own-pw", 0));
    EXPECT_FALSE(plain.acceptsLogin(L"Pam-Test-31", 0));

    ZendalSecurityUser service(L"UserOEM", name, L"own-pw", L"Yes", L"1", L"No");
    EXPECT_TRUE(service.acceptsLogin(L"own-pw", 1));
}

} // namespace
