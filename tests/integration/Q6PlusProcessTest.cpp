// The main program started as a process on the off-screen video driver: it paints at the INI's
// UpdateSpeed, refuses a second start, ends cleanly on a close request, and its single-instance lock
// is free again after it is killed.

#include "MonotonicClock.h"
#include "NamedMutex.h"
#include "ProcessTestSupport.h"
#include "TempDataFolder.h"
#include "XteaFileCipher.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using Vantrel::Platform::ElapsedTicks;
using Vantrel::Platform::MonotonicMilliseconds;

namespace {

using ProcessTest::kPatience;
using ProcessTest::ReadFile;
using ProcessTest::WaitForHandler;

constexpr const char* kAlreadyRunning = "The application is already running.";

// The main log is UTF-16LE; its ASCII lines read back as every other byte.
std::string Ascii(const std::string& utf16) {
    std::string text;
    for (std::size_t index = 0; index + 1 < utf16.size(); index += 2)
        text.push_back(utf16[index + 1] == 0 ? utf16[index] : '?');
    return text;
}

class Q6PlusProcessTest : public ProcessTestSupport {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        const char* program = std::getenv("Q6PLUS");
        ASSERT_TRUE(program && *program) << "Q6PLUS names the program under test";
        m_program = program;
        writeDataFile("Settings/Vantrel.ini", "[Main]\r\nUpdateSpeed=0.1\r\n");
        std::filesystem::create_directories(workFolder());
    }

    std::string workFolder() const { return dataDir() + "/work"; }
    std::string frameLog() const { return dataDir() + "/frames.txt"; }

    // Starts q6plus in the work folder, headless, with its frame log; stderr to the file.
    pid_t start(const std::string& errorFile) {
        return ProcessTestSupport::start(m_program, workFolder(), errorFile,
                                         {"VANTREL_FRAME_LOG=" + frameLog()});
    }

    std::vector<std::uint32_t> frameTicks() const {
        std::vector<std::uint32_t> ticks;
        std::istringstream lines(ReadFile(frameLog()));
        std::string line;
        while (std::getline(lines, line)) {
            std::uint32_t tick = 0;
            if (std::from_chars(line.data(), line.data() + line.size(), tick).ec == std::errc())
                ticks.push_back(tick);
        }
        return ticks;
    }

    // The frame ticks once at least `count` frames were painted (fewer when the patience ran out).
    std::vector<std::uint32_t> waitForFrames(std::size_t count) {
        const std::uint32_t start = MonotonicMilliseconds();
        std::vector<std::uint32_t> ticks = frameTicks();
        while (ticks.size() < count && ElapsedTicks(start, MonotonicMilliseconds()) < kPatience) {
            ::usleep(20000);
            ticks = frameTicks();
        }
        return ticks;
    }

    std::string settingsPath() const { return dataDir() + "/Settings/SettingsQ6Plus.xml"; }

    // One start: until the first frame is painted, then a close request. The exit status, or -1 when the
    // program painted nothing or did not end.
    int runOnce(const std::string& name) {
        const std::size_t framesBefore = frameTicks().size();
        const std::string errors = dataDir() + "/" + name + "-errors.txt";
        const pid_t pid = start(errors);
        if (pid <= 0)
            return -1;
        if (waitForFrames(framesBefore + 1).size() <= framesBefore || !WaitForHandler(pid, SIGTERM, kPatience)) {
            ADD_FAILURE() << name << ": no frame; " << ReadFile(errors);
            return -1;
        }
        ::kill(pid, SIGTERM);
        return waitForExit(pid).value_or(-1);
    }

    // The settings file as text, and written back enciphered as the program writes it.
    std::wstring settingsText() const {
        std::string bytes = ReadFile(settingsPath());
        XteaDecipherBlocks(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), FileCipherKey());
        return Vantrel::Text::FromUtf16LeBytes(std::string_view(bytes).substr(2));
    }
    void writeSettingsText(const std::wstring& text) const {
        std::string bytes = "\xFF\xFE" + Vantrel::Text::ToUtf16LeBytes(text);
        while (bytes.size() % 8 != 0)
            bytes += std::string(" \0", 2);
        XteaEncipherBlocks(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), FileCipherKey());
        std::ofstream(settingsPath(), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string mainLog() const { return Ascii(ReadFile(dataDir() + "/mainlog.txt")); }

    std::string m_program;
};

// The sections of a settings file: the name of each element directly inside "settings".
std::vector<std::wstring> SectionNames(const std::wstring& text) {
    std::vector<std::wstring> names;
    std::size_t at = text.find(L"<settings>\r\n");
    const std::size_t end = text.find(L"</settings>");
    while (at != std::wstring::npos && at < end) {
        at = text.find(L"\r\n<", at);
        if (at == std::wstring::npos || at + 2 >= end)
            break;
        const std::size_t nameEnd = text.find(L'>', at + 3);
        const std::wstring name = text.substr(at + 3, nameEnd - at - 3);
        names.push_back(name);
        at = text.find(L"</" + name + L">", nameEnd);
    }
    return names;
}

} // namespace

// A record without its "cId" in any one section: the program starts, runs and ends as usual, and the
// file it could not read completely is kept byte for byte.
TEST_F(Q6PlusProcessTest, ADamagedRecordInAnySectionNeitherStopsTheProgramNorCostsTheFile) {
    ASSERT_EQ(runOnce("first"), 0);
    const std::wstring good = settingsText();
    const std::vector<std::wstring> sections = SectionNames(good);
    ASSERT_GE(sections.size(), 18u) << Vantrel::Text::ToUtf8(good.substr(0, 2000));
    std::size_t damaged = 0;
    for (const std::wstring& section : sections) {
        const std::string name = Vantrel::Text::ToUtf8(section);
        const std::size_t begin = good.find(L"<" + section + L">\r\n");
        const std::size_t end = good.find(L"</" + section + L">", begin);
        const std::size_t identity = good.find(L"<cId>", begin);
        if (identity == std::wstring::npos || identity > end)
            continue; // a section without records
        std::wstring broken = good;
        broken.erase(identity, good.find(L"</cId>\r\n", identity) + 8 - identity);
        writeSettingsText(broken);
        const std::string before = ReadFile(settingsPath());
        EXPECT_EQ(runOnce(name), 0) << name;
        EXPECT_TRUE(ReadFile(settingsPath()) == before) << name << ": the damaged file was replaced";
        EXPECT_NE(mainLog().find("Settings section " + name + " could not be read"), std::string::npos) << name;
        ++damaged;
    }
    EXPECT_GE(damaged, 17u);
}

// Many accounts, a clear service password, an overlong one and saves that were killed: every file the
// program saves loads back at the next start, the passwords are stored only as hashes, and no temporary
// file stays, beside the settings or in the stored files' folders.
TEST_F(Q6PlusProcessTest, LargeNumUsersAClearServicePasswordAndAKilledSaveAreAllSafe) {
    for (const char* numUsers : {"2000", "2147483647"}) {
        SCOPED_TRACE(numUsers);
        std::filesystem::remove(settingsPath());
        writeDataFile("Settings/Vantrel.ini", std::string("[Main]\r\nUpdateSpeed=0.1\r\n[Security]\r\nNumUsers=") +
                                                  numUsers + "\r\nUserFactoryPassword=Clear-pw1\r\n"
                                                  "UserSubsidaryPassword=Seventeen-chars-x\r\n");
        // What a save killed between its write and its rename leaves behind.
        const char* const leftovers[] = {
            "Settings/.SettingsQ6Plus.xml.99999-0.tmp",  "Settings/.Vantrel.ini.99999-1.tmp",
            "Tests/.Pull.vnttestdef.99999-2.tmp",         "Runs/.Pull_000001.vntrundata.99999-3.tmp",
            "Exports/Sub/.Pull.vntarchive.99999-4.tmp",   "Archives/Pull_000001.vntcoefs.part",
        };
        for (const char* leftover : leftovers)
            writeDataFile(leftover, "half");
        writeDataFile("mainlog.txt", "");
        ASSERT_EQ(runOnce(std::string("save-") + numUsers), 0);
        ASSERT_TRUE(std::filesystem::exists(settingsPath()));
        for (const char* leftover : leftovers)
            EXPECT_FALSE(std::filesystem::exists(dataDir() + "/" + leftover)) << leftover;
        const std::string ini = ReadFile(dataDir() + "/Settings/Vantrel.ini");
        EXPECT_NE(ini.find("UserFactoryPassword=$argon2id$"), std::string::npos) << ini;
        EXPECT_EQ(ini.find("Clear-pw1"), std::string::npos);
        // Too long to be typed: the account is locked and its text is gone.
        EXPECT_NE(ini.find("UserSubsidaryPassword=$argon2id$"), std::string::npos) << ini;
        EXPECT_EQ(ini.find("Seventeen"), std::string::npos);

        writeDataFile("mainlog.txt", "");
        ASSERT_EQ(runOnce(std::string("load-") + numUsers), 0);
        const std::string log = mainLog();
        EXPECT_EQ(log.find("Settings file not loaded"), std::string::npos) << log;
        EXPECT_EQ(log.find("Settings file kept as it was"), std::string::npos) << log;
        EXPECT_NE(settingsText().find(L"<cId><data>ExtraUser995</data>"), std::wstring::npos);
        EXPECT_EQ(settingsText().find(L"<cId><data>ExtraUser996</data>"), std::wstring::npos);
    }
}

TEST_F(Q6PlusProcessTest, PaintsAtTheUpdateSpeedRefusesASecondStartAndEndsOnACloseRequest) {
    const pid_t first = start(dataDir() + "/first-errors.txt");
    ASSERT_GT(first, 0);
    std::vector<std::uint32_t> ticks = waitForFrames(12);
    ASSERT_GE(ticks.size(), 12u) << ReadFile(dataDir() + "/first-errors.txt");

    // UpdateSpeed 0.1: no two timed frames closer than 100 ms, and on the whole about ten a second
    // (the upper bound leaves room for a loaded machine).
    ticks.erase(ticks.begin(), ticks.begin() + 2);
    for (std::size_t index = 1; index < ticks.size(); ++index)
        EXPECT_GE(ElapsedTicks(ticks[index - 1], ticks[index]), 100u) << "frame " << index;
    const double meanInterval = ElapsedTicks(ticks.front(), ticks.back()) / double(ticks.size() - 1);
    EXPECT_LT(meanInterval, 400.0);

    const pid_t second = start(dataDir() + "/second-errors.txt");
    ASSERT_GT(second, 0);
    EXPECT_EQ(waitForExit(second), 0);
    EXPECT_NE(ReadFile(dataDir() + "/second-errors.txt").find(kAlreadyRunning), std::string::npos);
    EXPECT_NE(Ascii(ReadFile(dataDir() + "/mainlog.txt")).find(kAlreadyRunning), std::string::npos);
    EXPECT_EQ(::kill(first, 0), 0) << "the first one runs on";

    ASSERT_TRUE(WaitForHandler(first, SIGTERM, kPatience));
    ASSERT_EQ(::kill(first, SIGTERM), 0);
    EXPECT_EQ(waitForExit(first), 0);
    // Ending the run saved the settings.
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/Settings/SettingsQ6Plus.xml"));
}

TEST_F(Q6PlusProcessTest, TheSingleInstanceLockIsFreeAgainAfterAKill) {
    const pid_t first = start(dataDir() + "/first-errors.txt");
    ASSERT_GT(first, 0);
    ASSERT_GE(waitForFrames(1).size(), 1u) << ReadFile(dataDir() + "/first-errors.txt");
    {
        Vantrel::Platform::NamedMutex lock("Q6PlusRunning");
        EXPECT_FALSE(lock.tryLock()) << "held by the running program";
    }
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    EXPECT_EQ(waitForExit(first), 128 + SIGKILL);
    Vantrel::Platform::NamedMutex lock("Q6PlusRunning");
    ASSERT_TRUE(lock.tryLock());
    lock.unlock();

    const std::size_t framesBefore = frameTicks().size();
    const pid_t next = start(dataDir() + "/next-errors.txt");
    ASSERT_GT(next, 0);
    EXPECT_GT(waitForFrames(framesBefore + 1).size(), framesBefore) << "a new start runs";
    ASSERT_TRUE(WaitForHandler(next, SIGTERM, kPatience));
    ::kill(next, SIGTERM);
    EXPECT_EQ(waitForExit(next), 0);
}
