#include "PamLogin.h"
#include "SecurityTestSupport.h"
#include "ZendalSecurityUser.h"

#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs a program by path with its arguments, optionally feeding it one line; true when it exits 0.
bool Run(const std::vector<std::string>& arguments, const std::string& input = std::string()) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (spawned == 0 && !input.empty())
        (void)!::write(pipeEnds[1], input.data(), input.size());
    ::close(pipeEnds[1]);
    if (spawned != 0)
        return false;
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A local account that lives as long as the test.
class ThrowAwayAccount {
public:
    ThrowAwayAccount(const std::string& name, const std::string& password) : m_name(name) {
        m_made = Run({"/usr/sbin/useradd", "-M", "-N", "-s", "/usr/sbin/nologin", m_name}) &&
                 Run({"/usr/sbin/chpasswd"}, m_name + ":" + password + "\n");
    }
    ~ThrowAwayAccount() { Run({"/usr/sbin/userdel", m_name}); }
    ThrowAwayAccount(const ThrowAwayAccount&) = delete;
    ThrowAwayAccount& operator=(const ThrowAwayAccount&) = delete;

    bool made() const { return m_made; }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    bool m_made = false;
};

class PamLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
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
    EXPECT_TRUE(plain.acceptsLogin(L"Pam-Test-31", 1));
    EXPECT_TRUE(plain.acceptsLogin(L"own-pw", 0));
    EXPECT_FALSE(plain.acceptsLogin(L"Pam-Test-31", 0));

    ZendalSecurityUser service(L"UserOEM", name, L"own-pw", L"Yes", L"1", L"No");
    EXPECT_TRUE(service.acceptsLogin(L"own-pw", 1));
}

} // namespace
