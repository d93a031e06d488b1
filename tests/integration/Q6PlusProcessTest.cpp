// The main program started as a process on the off-screen video driver: it paints at the INI's
// UpdateSpeed, refuses a second start, ends cleanly on a close request, and its single-instance lock
// is free again after it is killed.

#include "MonotonicClock.h"
#include "NamedMutex.h"
#include "ProcessTestSupport.h"
#include "TempDataFolder.h"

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

    std::string m_program;
};

} // namespace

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
