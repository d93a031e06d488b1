/*
 * Checks how Windows-style program names and command lines become Linux paths and argument
 * vectors, and when the on-screen keyboard is opened or closed. A fake launcher and a fixed
 * desktop setting are put in place of the real ones for as long as a test runs, so the shell
 * functions are judged by the starts they ask for. Only the last test starts a real child process,
 * to show that its arguments arrive without a shell reading them.
 */
#include "ShellPrograms.h"
#include "IniSettings.h"
#include "ProgramLauncher.h"
#include "ShellStandSettings.h"
#include "TempDataFolder.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Vantrel::Text::ToUtf8;

namespace {

// Records every start; a started program runs until it is asked to close.
class FakeLauncher final : public ProgramLauncher {
public:
    // Hands out process ids from 1001 upwards and keeps the arguments and the search flag at the
    // same index, so that a test can match them.
    pid_t start(const std::vector<std::string>& arguments, bool searchPath) override {
        m_starts.push_back(arguments);
        m_searched.push_back(searchPath);
        m_running.push_back(++m_lastPid);
        return m_lastPid;
    }
    bool isRunning(pid_t child) override { return std::count(m_running.begin(), m_running.end(), child) > 0; }
    // The program counts as ended at once, so the keyboard is closed as soon as the request
    // returns.
    void requestClose(pid_t child) override { std::erase(m_running, child); }

    std::vector<std::vector<std::string>> m_starts;
    std::vector<bool> m_searched;
    std::vector<pid_t> m_running;
    pid_t m_lastPid = 1000;
};

class FixedDesktop final : public ShellStandSettings {
public:
    std::wstring desktopDisplayKeyboard() const override { return m_displayKeyboard; }
    std::wstring m_displayKeyboard = L"Yes";
};

// Follows the link to the running test program and cuts at the last slash, so "/build/tests/run"
// gives "/build/tests" without a slash at the end.
std::string ProgramFolder() {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return self.substr(0, self.rfind('/'));
}

} // namespace

class ShellProgramsTest : public TempDataFolder {
protected:
    void TearDown() override {
        // Which keyboard is open is remembered outside the fixture. It is closed here, while the
        // fake launcher is still installed, so that the next test starts with none.
        CloseOnScreenKeyboard();
        TempDataFolder::TearDown();
    }
    FakeLauncher m_launcher;
    // Declared after the launcher it points to, so it is taken out before that launcher is
    // destroyed. The desktop pair below keeps the same order.
    ZendalInstanceSeam<ProgramLauncher>::Scoped m_useLauncher{&m_launcher};
    FixedDesktop m_desktop;
    ZendalInstanceSeam<ShellStandSettings>::Scoped m_useDesktop{&m_desktop};
};

TEST_F(ShellProgramsTest, ProgramsAreStartedBesideTheProgramUnderTheirLinuxNames) {
    // The Windows folder and the ".exe" ending are dropped, the ending in either case; other
    // endings such as ".pdf" stay.
    EXPECT_EQ(ToUtf8(PathBesideProgram(L"C:\\Program Files\\Vantrel\\vntlog.exe")),
              ProgramFolder() + "/vntlog");
    EXPECT_EQ(ToUtf8(PathBesideProgram(L"J4UsersGuide.pdf")), ProgramFolder() + "/J4UsersGuide.pdf");
    EXPECT_EQ(ToUtf8(ProgramFilePath(L"OnScreenKeyboard.EXE")), ProgramFolder() + "/OnScreenKeyboard");

    StartLogViewer();
    // Quotes group words, but ";rm" and "$HOME" stay plain arguments, since no shell takes part.
    StartFeedbackProgram(L"-user \"Anna Berg\" ;rm -rf $HOME");
    OpenUsersGuide();
    ASSERT_EQ(m_launcher.m_starts.size(), 3u);
    EXPECT_EQ(m_launcher.m_starts[0], std::vector<std::string>{ProgramFolder() + "/vntlog"});
    EXPECT_EQ(m_launcher.m_starts[1], (std::vector<std::string>{ProgramFolder() + "/Feedback", "-user",
                                                                "Anna Berg", ";rm", "-rf", "$HOME"}));
    EXPECT_EQ(m_launcher.m_starts[2],
              (std::vector<std::string>{"xdg-open", ProgramFolder() + "/J4UsersGuide.pdf"}));
    // Only xdg-open is looked up in the search path; the program's own tools are started by their
    // full path.
    EXPECT_EQ(m_launcher.m_searched, (std::vector<bool>{false, false, true}));
}

TEST_F(ShellProgramsTest, ToggleOpensThenClosesTheKeyboard) {
    ToggleOnScreenKeyboard();
    EXPECT_TRUE(IsOnScreenKeyboardOpen());
    ShowOnScreenKeyboard(); // already open: not started twice
    ToggleOnScreenKeyboard();
    EXPECT_FALSE(IsOnScreenKeyboardOpen());
    ASSERT_EQ(m_launcher.m_starts.size(), 1u);
    EXPECT_EQ(m_launcher.m_starts[0], std::vector<std::string>{ProgramFolder() + "/OnScreenKeyboard"});
}

TEST_F(ShellProgramsTest, KeyboardStaysClosedWhenTheSettingsSaySo) {
    m_desktop.m_displayKeyboard = L"No";
    ShowOnScreenKeyboard();
    // Allowed again here, so that the second attempt is held back by the ini entry alone.
    m_desktop.m_displayKeyboard = L"Yes";
    WriteIniString(IniFileName, L"Desktop", L"OskPopup", L"0");
    ShowOnScreenKeyboard();
    EXPECT_TRUE(m_launcher.m_starts.empty());
}

TEST_F(ShellProgramsTest, PowerOffRunsTheConfiguredCommandAsAnArgumentVector) {
    // With nothing in the ini file the command is "systemctl poweroff", as the first start shows.
    EXPECT_TRUE(RunPowerOffCommand());
    WriteIniString(IniFileName, L"System", L"PowerOffCommand", L"/usr/sbin/shutdown -h \"now; reboot\"");
    EXPECT_TRUE(RunPowerOffCommand());
    ASSERT_EQ(m_launcher.m_starts.size(), 2u);
    EXPECT_EQ(m_launcher.m_starts[0], (std::vector<std::string>{"systemctl", "poweroff"}));
    EXPECT_EQ(m_launcher.m_starts[1], (std::vector<std::string>{"/usr/sbin/shutdown", "-h", "now; reboot"}));
}

TEST(SplitCommandArgumentsTest, BlanksSeparateAndQuotesGroup) {
    struct Case {
        const wchar_t* text;
        std::vector<std::string> arguments;
    };
    // Blanks alone give no argument, but a pair of quotes gives an empty one. Quotes inside a word
    // join it, so x"y z"w is the single argument "xy zw". The UTF-8 literal is split because "b"
    // and "e" would otherwise be read as further digits of the hex escape.
    const Case cases[] = {
        {L"", {}},
        {L"   ", {}},
        {L"a  b\tc", {"a", "b", "c"}},
        {L"\"a b\" c", {"a b", "c"}},
        {L"x\"y z\"w", {"xy zw"}},
        {L"\"\"", {""}},
        {L"$(id) `id` | > *", {"$(id)", "`id`", "|", ">", "*"}},
        {L"\u00fcber",
         {"\xc3\xbc"
          "ber"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandArguments(c.text), c.arguments) << ToUtf8(c.text);
}

class ProgramLauncherTest : public TempDataFolder {};

TEST_F(ProgramLauncherTest, RealChildGetsItsArgumentsUntouchedAndIsReaped) {
    const std::string script = dataDir() + "/record.sh";
    const std::string output = dataDir() + "/arguments.txt";
    // The script writes each argument on a line of its own, so a split or expanded argument would
    // show.
    writeDataFile("record.sh",
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + output + "\"\n");
    ::chmod(script.c_str(), 0700);

    ProgramLauncher launcher;
    // Run through a shell, the second argument would create the file "owned" and the "*" would
    // become a list of file names.
    const pid_t child = launcher.start({script, "two words", "$(touch " + dataDir() + "/owned)", "*"}, false);
    ASSERT_GT(child, 0);
    // Waits at most 2000 * 5 ms, about ten seconds. The output is read only after the child has
    // ended, when it is complete.
    for (int turn = 0; turn < 2000 && launcher.isRunning(child); ++turn)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(launcher.isRunning(child));
    EXPECT_EQ(readDataFile("arguments.txt"), "two words\n$(touch " + dataDir() + "/owned)\n*\n");
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/owned"));
    // A program that does not exist is reported by start() itself and not by a child that ends
    // early.
    EXPECT_EQ(launcher.start({dataDir() + "/no-such-program"}, false), -1);
}
