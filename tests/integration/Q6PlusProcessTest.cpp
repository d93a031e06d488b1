// The main program started as a process on the off-screen video driver: it paints at the INI's
// UpdateSpeed, refuses a second start, ends cleanly on a close request, and its single-instance lock
// is free again after it is killed. On a private X display, beside the stage process and joined to it by
// a relay, an operator's clicks and keys alone log in, pick the fixture test, run it to its target and
// keep its run; the points to click come from the window list the program writes.

#include "ControllerCommandCodes.h"
#include "FilesOSMain.h"
#include "FixtureTest.h"
#include "KvRun.h"
#include "MissingPictures.h"
#include "MonotonicClock.h"
#include "NamedMutex.h"
#include "NimbralOSXPFileForReading.h"
#include "OSMainAccess.h"
#include "PipeRelay.h"
#include "ProcessTestSupport.h"
#include "TempDataFolder.h"
#include "XteaFileCipher.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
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

    // Starts q6plus in the work folder, headless unless `extra` names a video driver, with its frame log;
    // stderr to the file.
    pid_t start(const std::string& errorFile, std::vector<std::string> extra = {}) {
        extra.push_back("VANTREL_FRAME_LOG=" + frameLog());
        return ProcessTestSupport::start(m_program, workFolder(), errorFile, extra);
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

namespace {

constexpr const char* kAdministratorPassword = "2580";
// The program's window list: named by this variable; its client area and list rows by these ids.
constexpr const char* kWindowListVariable = "VANTREL_WINDOW_LIST";
constexpr const char* kMainWindowId = "MainWindow";
constexpr const char* kRowPrefix = "Row:";

// Whether the tool is an executable file in a folder of the PATH.
bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((folder + "/" + tool).c_str(), X_OK) == 0)
            return true;
    return false;
}

// A line of the program's window list: an id and its rectangle on the screen.
struct ListedWindow {
    std::string id;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ListedWindow&) const = default;
};

std::vector<ListedWindow> ParseWindowList(const std::string& text) {
    std::vector<ListedWindow> windows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        ListedWindow window;
        std::string number[4];
        if (!std::getline(fields, window.id, '\t'))
            continue;
        bool whole = true;
        for (std::string& field : number)
            whole = static_cast<bool>(std::getline(fields, field, '\t')) && whole;
        if (!whole)
            continue;
        window.x = std::stoi(number[0]);
        window.y = std::stoi(number[1]);
        window.width = std::stoi(number[2]);
        window.height = std::stoi(number[3]);
        windows.push_back(window);
    }
    return windows;
}

// A private X display for the main program. The operator acts through the display only: xdotool clicks
// at the middle of windows the program lists and presses keys.
class Q6PlusDisplayTest : public Q6PlusProcessTest {
protected:
    void SetUp() override {
        Q6PlusProcessTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* tool : {"Xvfb", "xdotool", "import"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed (tools/install-deps installs it)";
        const char* stage = std::getenv("Q7DEMOSTAGE");
        ASSERT_TRUE(stage && *stage) << "Q7DEMOSTAGE names the stage";
        m_stage = stage;
        startDisplay();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(m_display.empty()) << ReadFile(dataDir() + "/xvfb.txt");
    }
    void TearDown() override {
        // Every picture the screens asked for was there.
        std::istringstream lines(ReadFile(errors()));
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with(MissingPictures::kLogPrefix))
                ADD_FAILURE() << "q6plus: " << line;
        ProcessTestSupport::TearDown();
        if (m_xvfb > 0) {
            ::kill(m_xvfb, SIGTERM);
            ProcessTest::WaitForExit(m_xvfb, kPatience);
        }
    }

    // q6plus on the display, with its window list.
    pid_t startOnDisplay(const std::string& folder) {
        return ProcessTestSupport::start(
            m_program, folder, errors(),
            {"DISPLAY=" + m_display, "SDL_VIDEODRIVER=x11", "DBUS_SESSION_BUS_ADDRESS=disabled:",
             "VANTREL_FRAME_LOG=" + frameLog(), std::string(kWindowListVariable) + "=" + windowListPath()});
    }

    // The program, ended by a close request, named no phrase it lacked on the screens it showed.
    void endAndExpectNoMissingPhrase() {
        if (m_q6plus > 0) {
            ASSERT_EQ(::kill(m_q6plus, SIGTERM), 0);
            EXPECT_EQ(waitForExit(m_q6plus), 0) << ReadFile(errors());
            m_q6plus = 0;
        }
        EXPECT_EQ(mainLog().find("MISSING PHRASE"), std::string::npos) << mainLog();
    }

    std::string windowListPath() const { return dataDir() + "/windows.txt"; }
    std::string errors() const { return dataDir() + "/q6plus-errors.txt"; }
    std::vector<ListedWindow> windows() const { return ParseWindowList(ReadFile(windowListPath())); }
    std::optional<ListedWindow> listed(const std::string& id) const {
        for (const ListedWindow& window : windows())
            if (window.id == id)
                return window;
        return std::nullopt;
    }

    // True once the condition holds; false when the patience ran out or the program ended.
    template <class Condition> bool waitFor(Condition condition) const {
        const std::uint32_t begun = MonotonicMilliseconds();
        while (!condition()) {
            if (ElapsedTicks(begun, MonotonicMilliseconds()) > static_cast<std::uint32_t>(kPatience) ||
                (m_q6plus > 0 && ::kill(m_q6plus, 0) != 0))
                return false;
            ::usleep(50000);
        }
        return true;
    }

    // xdotool on the private display; true when it succeeded (a search that waits gives up with the
    // patience).
    bool xdotool(const std::string& arguments) const {
        return std::system(("DISPLAY=" + m_display + " timeout " + std::to_string(kPatience / 1000) +
                            " xdotool " + arguments)
                               .c_str()) == 0;
    }
    // A click in the middle of the listed window, once the list shows it.
    void click(const std::string& id) {
        std::optional<ListedWindow> window;
        ASSERT_TRUE(waitFor([&] { return (window = listed(id)).has_value(); }))
            << id << " is not listed:\n" << ReadFile(windowListPath()) << ReadFile(errors());
        ASSERT_NO_FATAL_FAILURE(clickAt(window->x + window->width / 2, window->y + window->height / 2));
    }
    // A click at the screen point (prompt buttons have no window of their own). The pointer is moved with
    // xdotool's --sync only when it is not there yet: the sync waits for it to leave where it was, some 15 s
    // when it is there already.
    // xdotool clicks faster than a person: a press within the double-click time and distance of the last
    // one (the program's window system counts from when it reads each press) would be a double click, which
    // a button does not take. So once the program has painted since the last click, that time passes first.
    void clickAt(int x, int y) {
        if (std::abs(x - m_lastClick.first) <= kDoubleClickPixels &&
            std::abs(y - m_lastClick.second) <= kDoubleClickPixels) {
            waitFor([&] { return frameTicks().size() > m_framesAtLastClick; });
            ::usleep(kDoubleClickMilliseconds * 1000);
        }
        const std::string point = std::to_string(x) + " " + std::to_string(y);
        const bool there = pointerAt() == std::pair{x, y};
        m_framesAtLastClick = frameTicks().size();
        m_lastClick = {x, y};
        ASSERT_TRUE(xdotool("mousemove " + std::string(there ? "" : "--sync ") + point + " click 1"));
        // The press and the release come to the window in one frame at most; a frame apart from the next.
        ::usleep(150000);
    }
    // Where the pointer is on the screen; {-1, -1} when xdotool does not tell.
    std::pair<int, int> pointerAt() const {
        const std::string location = dataDir() + "/pointer.txt";
        if (!xdotool("getmouselocation --shell >'" + location + "'"))
            return {-1, -1};
        std::pair<int, int> point{-1, -1};
        std::istringstream lines(ReadFile(location));
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("X="))
                point.first = std::stoi(line.substr(2));
            else if (line.starts_with("Y="))
                point.second = std::stoi(line.substr(2));
        }
        return point;
    }
    void press(const std::string& keys) {
        ASSERT_TRUE(xdotool("key " + keys));
        ::usleep(150000);
    }
    // The colour on the screen at the point, as "red,green,blue" ("" when it could not be taken).
    std::string pixel(int x, int y) const {
        const std::string shot = dataDir() + "/pixel.txt";
        const std::string taking = "DISPLAY=" + m_display + " import -window root -crop 1x1+" +
                                   std::to_string(x) + "+" + std::to_string(y) + " -depth 8 txt:'" + shot +
                                   "'";
        if (std::system(taking.c_str()) != 0)
            return "";
        // "0,0: (70,130,180)  #4682B4  srgb(70,130,180)"
        const std::string text = ReadFile(shot);
        const std::size_t open = text.find("0,0: (");
        const std::size_t close = text.find(')', open);
        return open == std::string::npos || close == std::string::npos
                   ? ""
                   : text.substr(open + 6, close - open - 6);
    }
    // The frames painted from now on, at least `count` of them.
    bool framesPass(std::size_t count) {
        const std::size_t from = frameTicks().size();
        return waitFor([&] { return frameTicks().size() >= from + count; });
    }

    std::string m_display;
    std::string m_stage;
    pid_t m_q6plus = 0;
    // SDL's double click (its default time, with a margin, and distance), and the last click sent.
    static constexpr int kDoubleClickMilliseconds = 600;
    static constexpr int kDoubleClickPixels = 32;
    std::pair<int, int> m_lastClick{-1000, -1000};
    std::size_t m_framesAtLastClick = 0;

private:
    // Xvfb picks a free display itself and writes its number to a descriptor.
    void startDisplay() {
        int numbers[2];
        ASSERT_EQ(::pipe(numbers), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, numbers[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dataDir() + "/xvfb.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string arguments[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int failed = ::posix_spawnp(&m_xvfb, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(numbers[1]);
        if (failed != 0) {
            m_xvfb = 0;
            ::close(numbers[0]);
            return;
        }
        std::string number;
        pollfd ready{numbers[0], POLLIN, 0};
        char character = 0;
        while (::poll(&ready, 1, kPatience) > 0 && ::read(numbers[0], &character, 1) == 1 && character != '\n')
            number.push_back(character);
        ::close(numbers[0]);
        if (!number.empty())
            m_display = ":" + number;
    }

    pid_t m_xvfb = 0;
};

// The main program on the display (started as tools/screenshot-q6plus starts it), the stage process beside
// it, joined by the relay, and a data folder made by the writer.
class Q6PlusOnScreenTest : public Q6PlusDisplayTest {
protected:
    void SetUp() override {
        Q6PlusDisplayTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const char* writer = std::getenv("Q6PLUS_DATA_WRITER");
        ASSERT_TRUE(writer) << "Q6PLUS_DATA_WRITER names the writer";
        const std::string writing = std::string(writer) + " '" + dataDir() + "' " + kAdministratorPassword +
                                    " 2>'" + dataDir() + "/writer-errors.txt'";
        ASSERT_EQ(std::system(writing.c_str()), 0) << ReadFile(dataDir() + "/writer-errors.txt");

        m_stageRuntime = MakeTempFolder("stage-runtime");
        ::chmod(m_stageRuntime.c_str(), 0700);
        writeDataFile("Settings/DemoStage.ini", "[ControllerEmulator]\nPercentNoise=0\n");
        std::filesystem::create_directories(dataDir() + "/stage");
        m_relay = std::make_unique<PipeRelay>(runtimeDir(), m_stageRuntime);
        ASSERT_GT(ProcessTestSupport::start(m_stage, dataDir() + "/stage", dataDir() + "/stage-errors.txt",
                                            {"VANTREL_RUNTIME_DIR=" + m_stageRuntime}),
                  0);
        ASSERT_TRUE(waitFor([this] {
            return std::filesystem::exists(m_stageRuntime + "/pipe/KvCommandPipe");
        })) << ReadFile(dataDir() + "/stage-errors.txt");
        // No session bus: D-Bus would otherwise start one for the display, which outlives the test.
        m_q6plus = startOnDisplay(workFolder());
        ASSERT_GT(m_q6plus, 0);
    }
    void TearDown() override {
        m_relay.reset();
        Q6PlusDisplayTest::TearDown();
        if (!m_stageRuntime.empty())
            RemoveTree(m_stageRuntime);
    }

    // The user button, the password's keypad digits and Enter log in; the fixture test's row, F2 and the
    // test control toolbar's start button run it. True once the stage was sent the pull to the target.
    bool logInAndStartTheFixtureTest() {
        click("UserAdministrator");
        for (const char digit : std::string(kAdministratorPassword))
            click(std::string("Keyboard") + digit);
        press("Return");
        click(std::string(kRowPrefix) + Vantrel::Text::ToUtf8(kFixture));
        press("F2");
        // A message that came with the click may take it: the operator presses again.
        const auto pulled = [this] {
            const std::vector<ControllerCommand> commands = m_relay->commands();
            return std::any_of(commands.begin(), commands.end(), [](const ControllerCommand& command) {
                return command.m_code == cControllerCommand_gotoDistanceAtVelocity && command.m_data1 == kTarget &&
                       command.m_data2 == kSpeed;
            });
        };
        // On a busy machine the test view may already show when F2 comes, which then starts the test: the
        // start button is pressed only while it shows, a couple of frames after the list last changed, and
        // once the test is starting (the stop button shows) its pull is awaited, as a press would stop it.
        for (int tries = 0; tries < 3 && !pulled(); ++tries) {
            waitFor([&] { return pulled() || listed("StopTest") || listed("StartTest"); });
            framesPass(2);
            if (!pulled() && !listed("StopTest")) {
                click("StartTest");
                waitFor([&] { return pulled() || !listed("StartTest"); });
            }
            if (!pulled() && listed("StopTest"))
                waitFor(pulled);
            framesPass(10);
        }
        return pulled();
    }

    std::string m_stageRuntime;
    std::unique_ptr<PipeRelay> m_relay;
};

// The lowest and the farthest distance among the samples of the run file (0 and 0 without samples).
std::pair<float, float> DistanceSpan(const std::filesystem::path& runData) {
    // A run is made with the OS main object's GUID and time.
    OSMainAccess::setCurrent(SmartCountedPtr<NimbralOSMain>(new FilesOSMain));
    std::pair<float, float> span{0.0f, 0.0f};
    {
        const SmartCountedPtr<NimbralOSFileForReading> file(
            new NimbralOSXPFileForReading(Vantrel::Text::FromUtf8(runData.string()), false, false));
        KvRun run;
        if (file->error() == 0 && run.readBinary(file))
            for (const StreamMessagePtr& sample : run.samples())
                span = {std::min(span.first, sample->m_d), std::max(span.second, sample->m_d)};
    }
    OSMainAccess::setCurrent({});
    return span;
}

float FarthestDistance(const std::filesystem::path& runData) {
    return DistanceSpan(runData).second;
}


} // namespace

// The user button, the password's keypad digits and Enter log in; the fixture test's row in the test list,
// F2 and the test control toolbar's start button run it: the stage pulls to the target at the speed, the
// run's files are kept and its samples reach the target.
TEST_F(Q6PlusOnScreenTest, ClicksAndKeysAloneLogInAndRunTheFixtureTestToItsTarget) {
    EXPECT_TRUE(logInAndStartTheFixtureTest()) << m_relay->commands().size() << " commands relayed";

    std::filesystem::path runData;
    bool coefficients = false;
    const auto kept = [&] {
        if (!std::filesystem::exists(dataDir() + "/Runs"))
            return false;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir() + "/Runs")) {
            if (entry.path().extension() == ".vntrundata")
                runData = entry.path();
            coefficients = coefficients || entry.path().extension() == ".vntcoefs";
        }
        return !runData.empty() && coefficients;
    };
    EXPECT_TRUE(waitFor(kept)) << ReadFile(windowListPath());
    ASSERT_TRUE(ProcessTest::WaitForHandler(m_q6plus, SIGTERM, kPatience));
    ASSERT_EQ(::kill(m_q6plus, SIGTERM), 0);
    EXPECT_EQ(waitForExit(m_q6plus), 0) << ReadFile(errors());
    m_q6plus = 0;
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
    if (!runData.empty()) {
        // The run's results say why it stopped.
        std::filesystem::path results = runData;
        results.replace_extension(".vntcoefs");
        EXPECT_NEAR(FarthestDistance(runData), kTarget, 0.05)
            << Vantrel::Text::ToUtf8(Vantrel::Text::FromUtf16LeBytes(ReadFile(results.string())));
    }
    EXPECT_EQ(mainLog().find("EXCEPTION"), std::string::npos) << mainLog();
    endAndExpectNoMissingPhrase();
}

// Ctrl+F4 twice after a user button leaves the login page as it was: its password box stays, the test
// control toolbar never shows, and the screen shows the page's background.
TEST_F(Q6PlusOnScreenTest, CtrlF4TwiceOnTheLoginPageKeepsIt) {
    click("UserAdministrator");
    press("ctrl+F4");
    press("ctrl+F4");
    ASSERT_TRUE(framesPass(5)) << ReadFile(errors());
    EXPECT_TRUE(listed("UserPassword")) << ReadFile(windowListPath());
    EXPECT_FALSE(listed("StartTest"));

    const std::optional<ListedWindow> main = listed(kMainWindowId);
    ASSERT_TRUE(main) << ReadFile(windowListPath());
    // The corner buttons sit 10 pixels in from the bottom corners of the client area.
    const int bottom = main->y + main->height - 10 - 64;
    for (const auto& [id, x] : {std::pair<std::string, int>{"ResetPassword", main->x + 10},
                                std::pair<std::string, int>{"Exit", main->x + main->width - 10 - 96}}) {
        const std::optional<ListedWindow> button = listed(id);
        ASSERT_TRUE(button) << id << ":\n" << ReadFile(windowListPath());
        EXPECT_EQ((std::vector<int>{button->x, button->y, button->width, button->height}),
                  (std::vector<int>{x, bottom, 96, 64}))
            << id;
    }
    EXPECT_EQ(pixel(main->x, main->y), "70,130,180");
    ASSERT_TRUE(ProcessTest::WaitForHandler(m_q6plus, SIGTERM, kPatience));
    endAndExpectNoMissingPhrase();
}

namespace {

constexpr const char* kStageTitle = "KvDemoStage v1.30.02";
constexpr const char* kMissingPhrase = "Text Not Found";
constexpr const char* kWalkTest = "WalkPull";

// Whether the file holds the text, as UTF-8 or as UTF-16LE.
bool Holds(const std::string& bytes, const std::string& text) {
    return bytes.find(text) != std::string::npos ||
           bytes.find(Vantrel::Text::ToUtf16LeBytes(Vantrel::Text::FromUtf8(text))) != std::string::npos;
}

// The stage window's top left corner on the screen: it covers what lies right of and below it.
constexpr int kStageX = 900;
constexpr int kStageY = 700;
// The data step's list of results, named in the window list.
constexpr const char* kResultsListId = "DataStepResults";
// The prompt's face, seen where the graph would be white.
constexpr const char* kPromptGrey = "224,224,224";

// The report's "Printing" notice, seen where the graph would be white.
constexpr const char* kNoticeYellow = "255,255,0";
// The top toolbar while a line written to the main log is new.
constexpr const char* kMainLogRed = "255,64,64";
// The graph's plot area beside the results panel, inside its frame: x, y, width, height on the screen.
constexpr std::array<int, 4> kPlotArea{385, 140, 495, 490};

// The value of the first result with the label that the run's coefficient file holds (1e12 when it holds
// none).
double StoredResult(const std::filesystem::path& coefficients, const std::string& label) {
    const std::string text = Vantrel::Text::ToUtf8(Vantrel::Text::FromUtf16LeBytes(ReadFile(coefficients.string())));
    const std::size_t labelled = text.find("<label>" + label + "</label>");
    const std::size_t data = text.find("<data>", labelled);
    if (labelled == std::string::npos || data == std::string::npos)
        return 1e12;
    return std::stod(text.substr(data + 6));
}

// The text split at the separator.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    return parts;
}

// Whether the whole text is one number.
bool IsNumber(const std::string& text) {
    double value = 0;
    const char* const end = text.data() + text.size();
    return !text.empty() && std::from_chars(text.data(), end, value).ptr == end;
}

// The numbers among the blank-separated words of a printed line.
std::vector<double> NumbersOf(const std::string& line) {
    std::vector<double> numbers;
    std::istringstream words(line);
    for (std::string word; words >> word;)
        if (IsNumber(word))
            numbers.push_back(std::stod(word));
    return numbers;
}

// The printed line whose first word is `first` (a run number, "Average"), or "".
std::string PrintedLine(const std::string& text, const std::string& first) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        if (words >> word && word == first)
            return line;
    }
    return "";
}

} // namespace

// Both programs started as tools/run-demo starts them: in the program folder (its pictures, sounds and the
// stage's load profile), on a fresh data folder, the stage once the main window shows. The stage's window
// is moved to the bottom right corner, where it covers nothing the walk uses and a corner of it stays in
// view. Each screen of the walk is kept as a picture (VANTREL_WALK_PICTURES names their folder).
class Q6PlusWalkTest : public Q6PlusDisplayTest {
protected:
    void SetUp() override {
        Q6PlusDisplayTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (!OnPath("pdftotext"))
            GTEST_SKIP() << "pdftotext is not installed (tools/install-deps installs it)";
        m_folder = std::filesystem::path(m_program).parent_path().string();
        std::filesystem::remove(dataDir() + "/Settings/Vantrel.ini");
        const char* pictures = std::getenv("VANTREL_WALK_PICTURES");
        m_pictures = pictures && *pictures ? pictures : dataDir() + "/pictures";
        std::filesystem::remove_all(m_pictures);
        std::filesystem::create_directories(m_pictures);
        startBoth();
    }

    void startBoth() {
        m_q6plus = startOnDisplay(m_folder);
        ASSERT_GT(m_q6plus, 0);
        ASSERT_TRUE(xdotool("search --sync --onlyvisible --pid " + std::to_string(m_q6plus) + " >/dev/null"))
            << ReadFile(errors());
        m_stagePid = ProcessTestSupport::start(m_stage, m_folder, dataDir() + "/stage-errors.txt",
                                               {"DISPLAY=" + m_display, "SDL_VIDEODRIVER=x11"});
        ASSERT_GT(m_stagePid, 0);
        ASSERT_TRUE(xdotool(std::string("search --sync --onlyvisible --name '") + kStageTitle +
                            "' windowmove " + std::to_string(kStageX) + " " + std::to_string(kStageY)))
            << ReadFile(dataDir() + "/stage-errors.txt");
        // The stage took the keyboard as it opened; with no window manager to hand it to the window clicked
        // next, the main window is given it.
        ASSERT_TRUE(xdotool("search --onlyvisible --pid " + std::to_string(m_q6plus) +
                            " Ozeviduza windowfocus --sync"));
        ASSERT_TRUE(framesPass(3)) << ReadFile(errors());
        closeStartMessage();
    }

    // Both ended as closing the main window and run-demo's clean-up end them.
    void stopBoth() {
        ASSERT_TRUE(ProcessTest::WaitForHandler(m_q6plus, SIGTERM, kPatience));
        ASSERT_EQ(::kill(m_q6plus, SIGTERM), 0);
        EXPECT_EQ(waitForExit(m_q6plus), 0) << ReadFile(errors());
        m_q6plus = 0;
        ::kill(m_stagePid, SIGTERM);
        waitForExit(m_stagePid);
    }

    // The red message the main screen opens with while the stage's first samples come; its button along the
    // bottom closes it.
    void closeStartMessage() {
        const auto red = [&] { return pixel(400, 300) == "255,0,0"; };
        if (!waitFor([&] { return red() || listed("UserPassword"); }) || !red())
            return;
        // A message takes no press while it opens: the operator presses again until it closes.
        for (int tries = 0; tries < 20 && red(); ++tries) {
            clickAt(510, 482);
            framesPass(5);
        }
        EXPECT_FALSE(red()) << "the start message stays";
    }

    // The screen as it shows once a few more frames were painted, kept as the next picture.
    void picture(const std::string& name) {
        ASSERT_TRUE(framesPass(3)) << name << ": " << ReadFile(errors());
        char number[8];
        std::snprintf(number, sizeof number, "%02d-", ++m_pictureCount);
        const std::string path = m_pictures + "/" + number + name + ".png";
        EXPECT_EQ(std::system(("DISPLAY=" + m_display + " import -window root '" + path + "'").c_str()), 0)
            << name;
        EXPECT_TRUE(std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) << path;
    }

    // Clicks the window once it is listed and waits for the window the click brings.
    void clickFor(const std::string& id, const std::string& then) {
        click(id);
        ASSERT_TRUE(waitFor([&] { return listed(then).has_value(); }))
            << id << " did not bring " << then << ":\n"
            << ReadFile(windowListPath());
    }
    // Types the text into the listed edit box: the click's frames give it the keyboard, and the typed text
    // is drawn before the next step.
    void typeInto(const std::string& id, const std::string& text) {
        click(id);
        ASSERT_TRUE(framesPass(3));
        ASSERT_TRUE(xdotool("type --delay 50 '" + text + "'"));
        ASSERT_TRUE(framesPass(3));
    }

    // A click in the listed window where the stage's window leaves it in view, once it keeps its place
    // while frames are painted: a page that still settles lists a row for a frame where it then leaves.
    void clickInView(const std::string& id) {
        std::optional<ListedWindow> window;
        ASSERT_TRUE(waitFor([&] {
            const std::optional<ListedWindow> seen = listed(id);
            return seen && framesPass(2) && (window = listed(id)) == seen;
        })) << id << " is not listed at one place:\n"
            << ReadFile(windowListPath());
        int x = window->x + window->width / 2;
        const int y = window->y + window->height / 2;
        if (x >= kStageX && y >= kStageY)
            x = (window->x + kStageX) / 2;
        ASSERT_NO_FATAL_FAILURE(clickAt(x, y));
    }
    // Presses the listed window until the condition holds: a press that comes while a screen still
    // settles (after a printout, a page) may go unheard.
    template <class Condition> void pressUntil(const std::string& id, Condition condition) {
        for (int tries = 0; tries < 3 && !condition(); ++tries) {
            ASSERT_NO_FATAL_FAILURE(clickInView(id));
            waitFor(condition);
        }
        ASSERT_TRUE(condition()) << id << ":\n" << ReadFile(windowListPath());
    }
    // True once the condition holds, waiting as long as a few patiences (a run, a return home).
    template <class Condition> bool waitLong(Condition condition) const {
        for (int tries = 0; tries < 4; ++tries)
            if (waitFor(condition))
                return true;
        return false;
    }
    // The rows of the test builder's step list, top to bottom: they are drawn by their steps, so the list
    // names them by their place only.
    std::vector<ListedWindow> stepRows() const {
        std::vector<ListedWindow> rows;
        for (const ListedWindow& window : windows())
            if (window.id == kRowPrefix && window.x == 0)
                rows.push_back(window);
        return rows;
    }
    // The row at the index, or the last row shown for kLastRow (the list may stay scrolled).
    static constexpr std::size_t kLastRow = static_cast<std::size_t>(-1);
    void clickStepRow(std::size_t index, const std::string& then) {
        std::vector<ListedWindow> rows;
        ASSERT_TRUE(framesPass(3));
        ASSERT_TRUE(waitFor([&] { return (rows = stepRows()).size() > (index == kLastRow ? 0 : index); }))
            << ReadFile(windowListPath());
        if (index == kLastRow)
            index = rows.size() - 1;
        ASSERT_NO_FATAL_FAILURE(
            clickAt(rows[index].x + rows[index].width / 2, rows[index].y + rows[index].height / 2));
        ASSERT_TRUE(waitFor([&] { return listed(then).has_value(); }))
            << "step " << index << " did not open " << then << ":\n"
            << ReadFile(windowListPath());
    }
    // "Add Data" below the data step's results and the picker's entry: the entry's editor opens.
    void addResult(const std::string& entry, const std::string& then) {
        std::optional<ListedWindow> results;
        ASSERT_TRUE(waitFor([&] { return (results = listed(kResultsListId)).has_value(); }))
            << ReadFile(windowListPath());
        ASSERT_TRUE(framesPass(3));
        ASSERT_NO_FATAL_FAILURE(clickAt(results->x + 60, results->y + results->height + 25));
        ASSERT_NO_FATAL_FAILURE(clickFor(std::string(kRowPrefix) + entry, then));
    }
    // The files of a folder of the data folder whose names hold the text.
    std::vector<std::filesystem::path> filesIn(const std::string& folder, const std::string& part) const {
        std::vector<std::filesystem::path> found;
        if (std::filesystem::exists(dataDir() + "/" + folder))
            for (const auto& entry : std::filesystem::directory_iterator(dataDir() + "/" + folder))
                // A file being written whole is a hidden temporary beside its place.
                if (!entry.path().filename().string().starts_with(".") &&
                    entry.path().filename().string().find(part) != std::string::npos)
                    found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }
    // File > Print: the shown view is printed, with no printer, to a PDF in "Printouts"; its text, once the
    // "Printing" notice closed (a press while it shows only closes it).
    std::string printedText(const std::string& name) {
        const std::size_t before = filesIn("Printouts", ".pdf").size();
        EXPECT_NO_FATAL_FAILURE(clickFor("File", "Print"));
        EXPECT_NO_FATAL_FAILURE(picture(name + "-menu"));
        EXPECT_NO_FATAL_FAILURE(click("Print"));
        std::vector<std::filesystem::path> printouts;
        if (!waitLong([&] { return (printouts = filesIn("Printouts", ".pdf")).size() > before; })) {
            ADD_FAILURE() << "no printout:\n" << mainLog();
            return "";
        }
        const std::string text = dataDir() + "/" + name + ".txt";
        const std::string converting =
            "pdftotext -layout '" + printouts.back().string() + "' '" + text + "' 2>/dev/null";
        EXPECT_EQ(std::system(converting.c_str()), 0) << printouts.back();
        EXPECT_NO_FATAL_FAILURE(closePrintingMessage());
        return ReadFile(text);
    }
    // The test's runs as the data view prints them: the selected run's row (the last) and the statistics
    // rows hold a number for each of the test's five results.
    void expectPrintedRuns(const std::string& text, int runs) {
        EXPECT_GE(NumbersOf(PrintedLine(text, std::to_string(runs))).size(), 6u) << text;
        for (const char* statistic : {"Average", "Std", "Range"})
            EXPECT_GE(NumbersOf(PrintedLine(text, statistic)).size(), 5u) << statistic << ":\n" << text;
    }

    // The files under the data folder that hold the text.
    std::vector<std::string> filesHolding(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir()))
            if (entry.is_regular_file() && entry.path().extension() != ".png" &&
                Holds(ReadFile(entry.path().string()), text))
                found.push_back(entry.path().string());
        return found;
    }

    std::string m_folder;
    std::string m_pictures;
    pid_t m_stagePid = 0;
    int m_pictureCount = 0;

    // The settings menu's buttons for a user with every right who is no service user, in the menu's order.
    static constexpr const char* kSettingsButtons[] = {"About",
                                                       "Languages",
                                                       "Security",
                                                       "FileLoc",
                                                       "LECSettings-zodi",
                                                       "Cfr11Settings",
                                                       "MotionSettings",
                                                       "LoadsSettings",
                                                       "TestsSettings",
                                                       "InputLineSettings",
                                                       "PrintoutsSettings",
                                                       "DesktopButton",
                                                       "DisplayFormatsSettings",
                                                       "Sounds"};

    // From the main screen: "Setup" from the file menu, then each page of the settings menu by its button,
    // kept as a picture, and back to the menu by "Done"; the last "Done" returns to the main screen.
    void openEverySettingsPage() {
        ASSERT_NO_FATAL_FAILURE(clickFor("File", "SetupDesktop"));
        ASSERT_NO_FATAL_FAILURE(clickFor("SetupDesktop", kSettingsButtons[0]));
        ASSERT_NO_FATAL_FAILURE(picture("settings-menu"));
        // The menu offers these buttons and no other.
        std::vector<std::string> offered;
        for (const ListedWindow& window : windows())
            if (window.id != kMainWindowId && window.id != "File" && window.id != "Done")
                offered.push_back(window.id);
        EXPECT_EQ(offered,
                  std::vector<std::string>(std::begin(kSettingsButtons), std::end(kSettingsButtons)));
        for (const char* button : kSettingsButtons) {
            ASSERT_NO_FATAL_FAILURE(click(button));
            ASSERT_TRUE(waitFor([&] { return !listed(button); })) << button << " opened no page";
            ASSERT_NO_FATAL_FAILURE(picture(std::string("settings-") + button));
            if (std::string(button) == "DisplayFormatsSettings")
                ASSERT_NO_FATAL_FAILURE(chooseLoadUnit());
            if (std::find(std::begin(kLongPages), std::end(kLongPages), std::string(button)) !=
                std::end(kLongPages)) {
                for (const char* drag : {"-dragged", "-dragged-again"}) {
                    ASSERT_NO_FATAL_FAILURE(dragUp());
                    ASSERT_NO_FATAL_FAILURE(picture(std::string("settings-") + button + drag));
                }
            }
            ASSERT_NO_FATAL_FAILURE(clickDone());
            ASSERT_TRUE(waitFor([&] { return listed(button).has_value(); })) << button << " stays";
        }
        ASSERT_NO_FATAL_FAILURE(clickDone());
        ASSERT_TRUE(waitFor([&] { return listed("TestsStepsMode").has_value(); }))
            << ReadFile(windowListPath());
    }
    // The display formats' load unit, listed by its row; each click steps to the next unit of the list: N,
    // gf, kgf.
    void chooseLoadUnit() {
        const std::optional<ListedWindow> listedUnit = listed("LoadFlag");
        ASSERT_TRUE(listedUnit.has_value()) << ReadFile(windowListPath());
        const ListedWindow unit = *listedUnit;
        for (int step = 0; step < 2; ++step) {
            ASSERT_NO_FATAL_FAILURE(clickAt(unit.x + unit.width / 2, unit.y + unit.height / 2));
            ASSERT_TRUE(framesPass(3));
        }
        ASSERT_NO_FATAL_FAILURE(picture("load-unit-kgf"));
    }
    // The unit beside the load in the main screen's measure window, as its pixels.
    std::string loadUnitPixels() const {
        const std::string shot = dataDir() + "/load-unit.txt";
        const std::string taking =
            "DISPLAY=" + m_display + " import -window root -crop 50x30+234+66 -depth 8 txt:'" + shot + "'";
        return std::system(taking.c_str()) == 0 ? ReadFile(shot) : "";
    }
    // The pages whose rows go on below the toolbar: drags up show the rest.
    static constexpr const char* kLongPages[] = {"LECSettings-zodi", "InputLineSettings",
                                                 "DisplayFormatsSettings"};
    void dragUp() {
        ASSERT_TRUE(xdotool("mousemove --sync 700 650 mousedown 1"));
        for (int y = 620; y >= 150; y -= 30)
            ASSERT_TRUE(xdotool("mousemove --sync 700 " + std::to_string(y)));
        ASSERT_TRUE(xdotool("mouseup 1"));
        ASSERT_TRUE(framesPass(3));
    }
    // Logout, the administrator's button and "Done": the test list shows.
    void logInAsAdministrator() {
        ASSERT_NO_FATAL_FAILURE(clickFor("File", "Logout"));
        ASSERT_NO_FATAL_FAILURE(clickFor("Logout", "UserPassword"));
        ASSERT_NO_FATAL_FAILURE(click("UserAdministrator"));
        ASSERT_NO_FATAL_FAILURE(clickFor("Done", "TestsStepsMode"));
    }
    // A push to a load built in the builder and saved under the name: 100 typed as its target, 120 as its
    // speed and 5 as its distance limit. The test list shows it.
    void savePushTest(const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(clickFor("TestsStepsMode", "TbBurst"));
        ASSERT_NO_FATAL_FAILURE(pressUntil("TbBurst", [&] { return listed("TbPushToLoad").has_value(); }));
        ASSERT_NO_FATAL_FAILURE(clickFor("TbPushToLoad", "CoefTargetLoad"));
        ASSERT_NO_FATAL_FAILURE(typeInto("CoefTargetLoad", "100"));
        ASSERT_NO_FATAL_FAILURE(typeInto("CoefSpeed", "120"));
        // The limits' section opens from its line under the speed.
        const std::optional<ListedWindow> speed = listed("CoefSpeed");
        ASSERT_TRUE(speed);
        ASSERT_NO_FATAL_FAILURE(clickAt(speed->x - 90, speed->y + speed->height + 14));
        ASSERT_TRUE(waitFor([&] { return listed("CoefDistanceLimit").has_value(); }))
            << ReadFile(windowListPath());
        ASSERT_NO_FATAL_FAILURE(typeInto("CoefDistanceLimit", "5"));
        ASSERT_NO_FATAL_FAILURE(picture("push-typed"));
        ASSERT_NO_FATAL_FAILURE(click("Done"));
        ASSERT_TRUE(waitFor([&] { return !listed("CoefSpeed"); }));
        ASSERT_NO_FATAL_FAILURE(leaveBuilderSavingAs(name));
    }
    // Leaving the builder asks whether to save (its right button) and then for the name. The test list
    // shows the saved test.
    void leaveBuilderSavingAs(const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(click("Done"));
        ASSERT_TRUE(framesPass(5));
        ASSERT_NO_FATAL_FAILURE(clickAt(635, 480));
        ASSERT_TRUE(waitFor([&] { return listed("PromptOneId").has_value(); })) << ReadFile(windowListPath());
        ASSERT_TRUE(framesPass(3));
        ASSERT_TRUE(xdotool("type --delay 50 " + name));
        ASSERT_NO_FATAL_FAILURE(clickAt(635, 490));
        ASSERT_TRUE(waitFor([&] {
            return std::filesystem::exists(testFile(name)) && listed(std::string(kRowPrefix) + name);
        })) << ReadFile(windowListPath());
    }
    // The test opened from its row and a run started: the first run asks to take the stage's place as home
    // (its right button sets it). Returns once the run is under way.
    void openAndStartRun(const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(
            pressUntil(std::string(kRowPrefix) + name, [&] { return listed("StartTest").has_value(); }));
        ASSERT_TRUE(framesPass(3));
        ASSERT_NO_FATAL_FAILURE(click("StartTest"));
        ASSERT_TRUE(waitFor([&] { return listed("StopTest") || pixel(400, 300) == kPromptGrey; }))
            << ReadFile(windowListPath());
        if (!listed("StopTest")) {
            ASSERT_NO_FATAL_FAILURE(clickAt(635, 480));
            ASSERT_TRUE(waitFor([&] { return listed("StopTest").has_value(); }))
                << ReadFile(windowListPath());
        }
    }
    std::string testFile(const std::string& name) const {
        return dataDir() + "/Tests/" + name + ".vnttestdef";
    }

    // Both programs stopped and the data folder made again by the writer: the fixture test, its
    // administrator with a password.
    void writeFixtureFolder() {
        ASSERT_NO_FATAL_FAILURE(stopBoth());
        const char* writer = std::getenv("Q6PLUS_DATA_WRITER");
        ASSERT_TRUE(writer) << "Q6PLUS_DATA_WRITER names the writer";
        ASSERT_EQ(std::system((std::string(writer) + " '" + dataDir() + "' " + kAdministratorPassword).c_str()),
                  0);
    }
    // Both started, the administrator logged in by the keypad and the fixture test opened from its row.
    void logInAndOpenFixture() {
        ASSERT_NO_FATAL_FAILURE(startBoth());
        ASSERT_NO_FATAL_FAILURE(click("UserAdministrator"));
        for (const char digit : std::string(kAdministratorPassword))
            ASSERT_NO_FATAL_FAILURE(click(std::string("Keyboard") + digit));
        ASSERT_NO_FATAL_FAILURE(press("Return"));
        ASSERT_NO_FATAL_FAILURE(pressUntil(std::string(kRowPrefix) + Vantrel::Text::ToUtf8(kFixture),
                                           [&] { return listed("StartTest").has_value(); }));
    }
    // A press in the last 100 pixels of the test's row selects it without opening it; the test opens for
    // editing from the toolbar.
    void openInBuilder(const std::string& testRow) {
        const std::optional<ListedWindow> row = listed(testRow);
        ASSERT_TRUE(row) << ReadFile(windowListPath());
        ASSERT_NO_FATAL_FAILURE(clickAt(row->x + row->width - 40, row->y + row->height / 2));
        ASSERT_NO_FATAL_FAILURE(clickFor("OpenTest", "TbBreak"));
    }
    // The listed box's text replaced by the typed one. A click on the box that has the keyboard puts the
    // caret where it lands: the caret is moved to the end and the text deleted up to it.
    void retype(const std::string& id, const std::string& text) {
        ASSERT_NO_FATAL_FAILURE(click(id));
        ASSERT_TRUE(framesPass(3));
        std::string keys;
        for (const char* key : {"Right", "BackSpace"})
            for (int times = 0; times < 10; ++times)
                keys += std::string(keys.empty() ? "" : " ") + key;
        ASSERT_NO_FATAL_FAILURE(press(keys));
        ASSERT_TRUE(xdotool("type --delay 50 '" + text + "'"));
        ASSERT_TRUE(framesPass(3));
    }
    // The open builder's pull to a distance retyped to the target and speed; its editor closed again.
    void retypePull(std::size_t row, const std::string& target, const std::string& speed) {
        ASSERT_NO_FATAL_FAILURE(clickStepRow(row, "CoefTargetDistance"));
        ASSERT_NO_FATAL_FAILURE(retype("CoefTargetDistance", target));
        ASSERT_NO_FATAL_FAILURE(retype("CoefSpeed", speed));
        ASSERT_NO_FATAL_FAILURE(picture("pull-" + target));
        ASSERT_NO_FATAL_FAILURE(click("Done"));
        ASSERT_TRUE(waitFor([&] { return !listed("CoefSpeed"); }));
    }
    // Leaving the builder of a saved test asks whether to save it (its right button), pictured.
    void leaveBuilderSaving(const std::string& question) {
        ASSERT_NO_FATAL_FAILURE(click("Done"));
        ASSERT_TRUE(framesPass(5));
        ASSERT_NO_FATAL_FAILURE(picture(question));
        ASSERT_NO_FATAL_FAILURE(clickAt(635, 480));
    }
    // The dark pixels of the screen's rectangle (x, y, width, height): the curves and texts drawn there.
    std::size_t darkPixelsIn(const std::array<int, 4>& area) const {
        const std::string shot = dataDir() + "/area.gray";
        const std::string taking = "DISPLAY=" + m_display + " import -window root -crop " + std::to_string(area[2]) +
                                   "x" + std::to_string(area[3]) + "+" + std::to_string(area[0]) + "+" +
                                   std::to_string(area[1]) + " -depth 8 'gray:" + shot + "'";
        if (std::system(taking.c_str()) != 0)
            return 0;
        const std::string grey = ReadFile(shot);
        return static_cast<std::size_t>(
            std::count_if(grey.begin(), grey.end(), [](char value) { return static_cast<unsigned char>(value) < 100; }));
    }
    // The report's "Printing" notice closes once the report is printed; one left open takes a press.
    void closePrintingMessage() {
        const auto open = [&] { return pixel(600, 300) == kNoticeYellow; };
        if (waitFor([&] { return !open(); }))
            return;
        ASSERT_NO_FATAL_FAILURE(clickAt(510, 420));
        ASSERT_TRUE(waitFor([&] { return !open(); })) << "the printing notice stays";
    }
    // The printed statistics view with one run selected: the run's row, led by its number and its peak, and
    // statistics of that run alone, each its figures (a load to two decimals) with no range.
    void expectStatisticsOfOneRun(const std::string& printed, int run, double peak) {
        std::vector<double> figures = NumbersOf(PrintedLine(printed, std::to_string(run)));
        ASSERT_GE(figures.size(), 3u) << printed;
        figures.erase(figures.begin());
        EXPECT_NEAR(figures.front(), peak, 0.001) << printed;
        EXPECT_EQ(PrintedLine(printed, std::to_string(3 - run)), "") << "the other run is printed:\n" << printed;
        for (const char* statistic : {"Max", "Min", "Average"}) {
            const std::vector<double> statistics = NumbersOf(PrintedLine(printed, statistic));
            ASSERT_EQ(statistics.size(), figures.size()) << statistic << ":\n" << printed;
            for (std::size_t column = 0; column < figures.size(); ++column)
                EXPECT_NEAR(statistics[column], figures[column], 0.006) << statistic << ":\n" << printed;
        }
        const std::vector<double> ranges = NumbersOf(PrintedLine(printed, "Range"));
        EXPECT_EQ(ranges, std::vector<double>(figures.size(), 0.0)) << printed;
        // A printout saved is no error: the top toolbar keeps its colour rather than the main log's red.
        EXPECT_NE(pixel(260, 10), kMainLogRed) << "the top toolbar turned red";
    }
    // The open test run once more, to its row in the run list; a first run asks to take the stage's place
    // as home, and its right button sets it.
    void runToRow(int run) {
        const std::string runRow = std::string(kRowPrefix) + std::to_string(run);
        const auto prompting = [&] { return pixel(400, 300) == kPromptGrey; };
        ASSERT_TRUE(framesPass(3));
        ASSERT_NO_FATAL_FAILURE(click("StartTest"));
        ASSERT_TRUE(waitFor([&] { return listed("StopTest") || listed(runRow) || prompting(); }))
            << ReadFile(windowListPath());
        if (prompting()) {
            ASSERT_NO_FATAL_FAILURE(clickAt(635, 480));
        }
        EXPECT_TRUE(waitLong([&] { return listed(runRow) && listed("StartTest") && !listed("StopTest"); }))
            << ReadFile(windowListPath()) << mainLog();
    }

    // The stage's window covers the right end of the settings toolbar's "Done": it is clicked near its left
    // end.
    void clickDone() {
        std::optional<ListedWindow> done;
        ASSERT_TRUE(waitFor([&] { return (done = listed("Done")).has_value(); }))
            << ReadFile(windowListPath());
        ASSERT_NO_FATAL_FAILURE(clickAt(done->x + 20, done->y + done->height / 2));
    }
};

// Logs out and in, builds a pull to break with its results and auto return and saves it, runs it three
// times, shows the runs and their statistics, exports a run's raw data and prints the runs, and finds the
// test again after a restart of both programs;
// no exception is logged, no picture is missing and, once the phrase files are delivered
// (VANTREL_WALK_PHRASES=1), no saved file holds a missing phrase.
TEST_F(Q6PlusWalkTest, WalkThroughTheDemoByClicksAndKeys) {
    // The first start logs the distributor in; Logout shows the login page and the administrator logs in
    // with the empty password.
    ASSERT_NO_FATAL_FAILURE(picture("start"));
    ASSERT_NO_FATAL_FAILURE(clickFor("File", "Logout"));
    ASSERT_NO_FATAL_FAILURE(picture("file-menu"));
    ASSERT_NO_FATAL_FAILURE(clickFor("Logout", "UserPassword"));
    ASSERT_NO_FATAL_FAILURE(picture("login"));
    ASSERT_NO_FATAL_FAILURE(click("UserAdministrator"));
    ASSERT_NO_FATAL_FAILURE(clickFor("Done", "TestsStepsMode"));
    ASSERT_NO_FATAL_FAILURE(picture("logged-in"));

    // A pull to break: the break at 50 % of the peak, 10 above the start, at a speed of 60, with its limits.
    ASSERT_NO_FATAL_FAILURE(clickFor("TestsStepsMode", "TbBreak"));
    ASSERT_NO_FATAL_FAILURE(picture("test-builder"));
    // The builder's first frames may still be drawing when the press comes: it is pressed again until the
    // popup shows.
    ASSERT_NO_FATAL_FAILURE(pressUntil("TbBreak", [&] { return listed("TbPullToBreak").has_value(); }));
    ASSERT_NO_FATAL_FAILURE(clickFor("TbPullToBreak", "CoefBreakPercent"));
    ASSERT_NO_FATAL_FAILURE(typeInto("CoefBreakPercent", "50"));
    ASSERT_NO_FATAL_FAILURE(typeInto("CoefMinBreak", "10"));
    ASSERT_NO_FATAL_FAILURE(typeInto("CoefSpeed", "60"));
    // The limits' section opens from its line under the speed.
    const std::optional<ListedWindow> speed = listed("CoefSpeed");
    ASSERT_TRUE(speed);
    ASSERT_NO_FATAL_FAILURE(clickAt(speed->x - 90, speed->y + speed->height + 14));
    ASSERT_TRUE(waitFor([&] { return listed("CoefLoadLimit").has_value(); })) << ReadFile(windowListPath());
    ASSERT_NO_FATAL_FAILURE(typeInto("CoefDistanceLimit", "20"));
    ASSERT_NO_FATAL_FAILURE(typeInto("CoefLoadLimit", "500"));
    ASSERT_NO_FATAL_FAILURE(picture("pull-to-break"));
    ASSERT_NO_FATAL_FAILURE(click("Done"));
    ASSERT_TRUE(waitFor([&] { return !listed("CoefSpeed"); }));

    // The results, from the data step's "Add Data": the peak load, the break load and the slope, whose
    // algorithm button turns to the automatic one.
    ASSERT_NO_FATAL_FAILURE(clickStepRow(2, kResultsListId));
    ASSERT_NO_FATAL_FAILURE(addResult("Peak", "NumberedAlgorithm"));
    ASSERT_NO_FATAL_FAILURE(picture("peak"));
    ASSERT_NO_FATAL_FAILURE(clickFor("Done", kResultsListId));
    ASSERT_NO_FATAL_FAILURE(addResult("Break", "LabelId"));
    ASSERT_NO_FATAL_FAILURE(picture("break"));
    ASSERT_NO_FATAL_FAILURE(clickFor("Done", kResultsListId));
    ASSERT_NO_FATAL_FAILURE(addResult("Slope", "SlopeFitAlgorithm"));
    ASSERT_NO_FATAL_FAILURE(click("SlopeFitAlgorithm"));
    ASSERT_NO_FATAL_FAILURE(picture("automatic-slope"));
    ASSERT_NO_FATAL_FAILURE(clickFor("Done", kResultsListId));
    ASSERT_NO_FATAL_FAILURE(picture("results"));
    ASSERT_NO_FATAL_FAILURE(click("Done"));
    ASSERT_TRUE(waitFor([&] { return !listed(kResultsListId); }));
    // The finish step: auto return turns on with a press.
    ASSERT_NO_FATAL_FAILURE(clickStepRow(kLastRow, "CoefAutoReturn"));
    // The editor takes no press while it opens.
    ASSERT_TRUE(framesPass(5));
    ASSERT_NO_FATAL_FAILURE(click("CoefAutoReturn"));
    ASSERT_NO_FATAL_FAILURE(picture("auto-return"));
    ASSERT_NO_FATAL_FAILURE(click("Done"));
    ASSERT_TRUE(waitFor([&] { return !listed("CoefAutoReturn"); }));
    // Leaving the builder asks whether to save (its right button) and then for the name: the name typed
    // takes the place of the one offered.
    ASSERT_NO_FATAL_FAILURE(click("Done"));
    ASSERT_TRUE(framesPass(5));
    ASSERT_NO_FATAL_FAILURE(picture("save-question"));
    ASSERT_NO_FATAL_FAILURE(clickAt(635, 480));
    ASSERT_TRUE(waitFor([&] { return listed("PromptOneId").has_value(); })) << ReadFile(windowListPath());
    ASSERT_TRUE(framesPass(3));
    ASSERT_TRUE(xdotool(std::string("type --delay 50 ") + kWalkTest));
    ASSERT_NO_FATAL_FAILURE(picture("test-name"));
    ASSERT_NO_FATAL_FAILURE(clickAt(635, 490));
    const std::string testFile = dataDir() + "/Tests/" + kWalkTest + ".vnttestdef";
    const std::string testRow = std::string(kRowPrefix) + kWalkTest;
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(testFile) && listed(testRow); }))
        << ReadFile(windowListPath());
    EXPECT_TRUE(Holds(ReadFile(testFile), "SlopeAutoAlgorithm")) << testFile;
    ASSERT_NO_FATAL_FAILURE(picture("test-list"));

    // The test's row opens its view. Three runs: the first asks to take the stage's place as home (its right
    // button sets it); each pulls to the break, returns home and keeps its results.
    ASSERT_NO_FATAL_FAILURE(click(testRow));
    ASSERT_TRUE(waitFor([&] { return listed("StartTest").has_value(); })) << ReadFile(windowListPath());
    ASSERT_NO_FATAL_FAILURE(picture("test-view"));
    const auto prompting = [&] { return pixel(400, 300) == kPromptGrey; };
    for (int run = 1; run <= 3; ++run) {
        const std::string runRow = std::string(kRowPrefix) + std::to_string(run);
        ASSERT_TRUE(framesPass(3));
        ASSERT_NO_FATAL_FAILURE(click("StartTest"));
        ASSERT_TRUE(waitFor([&] { return listed("StopTest") || prompting(); })) << ReadFile(windowListPath());
        if (!listed("StopTest")) {
            ASSERT_NO_FATAL_FAILURE(picture("home-question"));
            ASSERT_NO_FATAL_FAILURE(clickAt(635, 480));
            ASSERT_TRUE(waitFor([&] { return listed("StopTest").has_value(); }))
                << ReadFile(windowListPath());
        }
        ASSERT_NO_FATAL_FAILURE(picture("run-" + std::to_string(run) + "-pulling"));
        EXPECT_TRUE(waitLong([&] { return listed(runRow) && listed("StartTest") && !listed("StopTest"); }))
            << "run " << run << ":\n"
            << ReadFile(windowListPath()) << mainLog();
        // The run-file writer stores the run's files on its own thread, after the run is listed.
        const auto stored = [&] { return filesIn("Runs", ".vntcoefs").size(); };
        EXPECT_TRUE(waitFor([&] { return stored() == static_cast<std::size_t>(run); }))
            << "run " << run << ": " << stored() << " coefficient files";
        ASSERT_NO_FATAL_FAILURE(picture("run-" + std::to_string(run)));
    }

    // The data view lists the three runs, the statistics view adds their statistics under them.
    ASSERT_NO_FATAL_FAILURE(click("DataView"));
    EXPECT_TRUE(waitFor([&] {
        return listed(std::string(kRowPrefix) + "3") && listed(std::string(kRowPrefix) + "1");
    })) << ReadFile(windowListPath());
    ASSERT_NO_FATAL_FAILURE(picture("data-view"));
    ASSERT_NO_FATAL_FAILURE(click("Zodi-SigmaView"));
    EXPECT_TRUE(waitFor([&] {
        return listed(std::string(kRowPrefix) + "Average") && listed(std::string(kRowPrefix) + "Std Dev");
    })) << ReadFile(windowListPath());
    ASSERT_NO_FATAL_FAILURE(picture("statistics"));

    // The raw data of the selected run, exported from the output menu: a header of names and a row a
    // sample, each value a number beside its unit.
    ASSERT_NO_FATAL_FAILURE(clickFor("OutputData", "TbExportRawData"));
    ASSERT_NO_FATAL_FAILURE(picture("output-menu"));
    ASSERT_NO_FATAL_FAILURE(click("TbExportRawData"));
    std::vector<std::filesystem::path> exports;
    ASSERT_TRUE(waitLong([&] { return !(exports = filesIn("Exports", "_RawData_")).empty(); })) << mainLog();
    ASSERT_TRUE(framesPass(5));
    {
        const std::string bytes = ReadFile(exports.front().string());
        std::string text = Vantrel::Text::ToUtf8(Vantrel::Text::FromUtf16LeBytes(bytes));
        if (text.starts_with("\xEF\xBB\xBF"))
            text.erase(0, 3);
        ASSERT_TRUE(text.starts_with("step\ttime")) << exports.front() << ": " << text.substr(0, 80);
        std::erase(text, '\r');
        const std::vector<std::string> lines = Split(text, '\n');
        ASSERT_GT(lines.size(), 100u) << exports.front();
        const std::vector<std::string> names = Split(lines.front(), '\t');
        std::size_t rows = 0;
        for (std::size_t index = 1; index < lines.size(); ++index) {
            if (lines[index].empty())
                continue;
            const std::vector<std::string> fields = Split(lines[index], '\t');
            ASSERT_EQ(fields.size(), names.size()) << "line " << index + 1 << ": " << lines[index];
            for (std::size_t column = 0; column < names.size(); ++column)
                if (!names[column].empty())
                    EXPECT_TRUE(IsNumber(fields[column]))
                        << "line " << index + 1 << ", " << names[column] << ": " << fields[column];
            ++rows;
        }
        EXPECT_GT(rows, 100u);
    }
    ASSERT_NO_FATAL_FAILURE(picture("exported"));

    // The statistics view printed: each run's results and their statistics, the peaks about the stage's
    // 150 N.
    const std::string printed = printedText("print");
    expectPrintedRuns(printed, 3);
    const std::vector<double> average = NumbersOf(PrintedLine(printed, "Average"));
    ASSERT_FALSE(average.empty()) << printed;
    EXPECT_NEAR(average.front(), 150, 10) << printed;
    ASSERT_NO_FATAL_FAILURE(picture("printed"));

    const auto atTestList = [&] { return listed(testRow) && listed("TestsStepsMode"); };
    ASSERT_NO_FATAL_FAILURE(pressUntil("Done", atTestList));

    // The test's load unit, a format of its first step, turned from N to kgf in the builder: the runs'
    // results and their printout read in kgf, the peaks near 150 N / 9.81.
    // A press in the last 100 pixels of the test's row selects it without opening it; the test opens for
    // editing from the toolbar.
    {
        const std::optional<ListedWindow> row = listed(testRow);
        ASSERT_TRUE(row);
        ASSERT_NO_FATAL_FAILURE(clickAt(row->x + row->width - 40, row->y + row->height / 2));
    }
    ASSERT_NO_FATAL_FAILURE(clickFor("OpenTest", "TbBreak"));
    ASSERT_NO_FATAL_FAILURE(clickStepRow(0, "CoefHeightMode"));
    const std::optional<ListedWindow> heightMode = listed("CoefHeightMode");
    ASSERT_TRUE(heightMode);
    // The formats' section opens from its line under the last row.
    ASSERT_NO_FATAL_FAILURE(clickAt(heightMode->x - 120, heightMode->y + heightMode->height + 14));
    ASSERT_TRUE(waitFor([&] { return listed("CoefLoadUnits").has_value(); })) << ReadFile(windowListPath());
    ASSERT_TRUE(framesPass(3));
    for (int step = 0; step < 2; ++step) {
        ASSERT_NO_FATAL_FAILURE(click("CoefLoadUnits"));
        ASSERT_TRUE(framesPass(3));
    }
    ASSERT_NO_FATAL_FAILURE(picture("test-load-unit-kgf"));
    ASSERT_NO_FATAL_FAILURE(click("Done"));
    ASSERT_TRUE(waitFor([&] { return !listed("CoefLoadUnits"); }));
    ASSERT_NO_FATAL_FAILURE(click("Done"));
    ASSERT_TRUE(framesPass(5));
    ASSERT_NO_FATAL_FAILURE(picture("save-unit-question"));
    ASSERT_NO_FATAL_FAILURE(clickAt(635, 480));
    EXPECT_TRUE(waitLong(atTestList)) << ReadFile(windowListPath());
    EXPECT_TRUE(Holds(ReadFile(testFile), "LoadKGF")) << testFile;
    ASSERT_NO_FATAL_FAILURE(pressUntil(testRow, [&] { return listed("StartTest").has_value(); }));
    ASSERT_NO_FATAL_FAILURE(picture("results-in-kgf"));
    // The test opens on the view it was left in, the statistics.
    EXPECT_TRUE(waitFor([&] { return listed(std::string(kRowPrefix) + "Average").has_value(); }))
        << ReadFile(windowListPath());
    const std::string printedInKgf = printedText("print-kgf");
    expectPrintedRuns(printedInKgf, 3);
    EXPECT_NE(printedInKgf.find("kgf"), std::string::npos) << printedInKgf;
    const std::vector<double> averageInKgf = NumbersOf(PrintedLine(printedInKgf, "Average"));
    ASSERT_FALSE(averageInKgf.empty()) << printedInKgf;
    EXPECT_NEAR(averageInKgf.front(), average.front() / 9.80665, 0.05) << printedInKgf;
    ASSERT_NO_FATAL_FAILURE(pressUntil("Done", atTestList));

    // Logged out and in again, back at the test list.
    ASSERT_NO_FATAL_FAILURE(clickFor("File", "Logout"));
    ASSERT_NO_FATAL_FAILURE(clickFor("Logout", "UserPassword"));
    ASSERT_NO_FATAL_FAILURE(click("UserAdministrator"));
    ASSERT_NO_FATAL_FAILURE(clickFor("Done", "TestsStepsMode"));
    EXPECT_TRUE(waitFor([&] { return listed(testRow).has_value(); })) << ReadFile(windowListPath());
    ASSERT_NO_FATAL_FAILURE(picture("logged-in-again"));

    // Restarted, the test is there to run.
    ASSERT_NO_FATAL_FAILURE(stopBoth());
    if (HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(startBoth());
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(waitFor([&] { return listed(testRow).has_value(); })) << ReadFile(windowListPath());
    ASSERT_NO_FATAL_FAILURE(picture("restarted"));
    ASSERT_NO_FATAL_FAILURE(pressUntil(testRow, [&] {
        return listed(std::string(kRowPrefix) + "1") && listed(std::string(kRowPrefix) + "2") &&
               listed(std::string(kRowPrefix) + "3");
    }));
    ASSERT_NO_FATAL_FAILURE(picture("restarted-runs"));
    ASSERT_NO_FATAL_FAILURE(stopBoth());

    EXPECT_EQ(mainLog().find("EXCEPTION"), std::string::npos) << mainLog();
    const char* phrases = std::getenv("VANTREL_WALK_PHRASES");
    if (phrases && std::string(phrases) == "1") {
        EXPECT_EQ(mainLog().find("MISSING PHRASE"), std::string::npos) << mainLog();
        for (const std::string& file : filesHolding(kMissingPhrase))
            ADD_FAILURE() << file << " holds \"" << kMissingPhrase << "\"";
    }
}

// The administrator opens every page the settings menu offers, by clicks alone, and each reads as it should.
TEST_F(Q6PlusWalkTest, EverySettingsPageOpensByClicksAndReadsWithoutAMissingText) {
    const auto logIn = [this] {
        ASSERT_NO_FATAL_FAILURE(clickFor("File", "Logout"));
        ASSERT_NO_FATAL_FAILURE(clickFor("Logout", "UserPassword"));
        ASSERT_NO_FATAL_FAILURE(click("UserAdministrator"));
        ASSERT_NO_FATAL_FAILURE(clickFor("Done", "TestsStepsMode"));
    };
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(picture("logged-in"));
    const std::string newtons = loadUnitPixels();
    ASSERT_FALSE(newtons.empty());
    ASSERT_NO_FATAL_FAILURE(openEverySettingsPage());
    ASSERT_NO_FATAL_FAILURE(picture("main-in-kgf"));
    // The readout repaints its unit in a frame of its own after the page closes.
    EXPECT_TRUE(waitFor([&] { return loadUnitPixels() != newtons; })) << "the load shows in N still";
    // The unit stays through a new login.
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(picture("logged-in-again"));
    EXPECT_TRUE(waitFor([&] { return loadUnitPixels() != newtons; })) << "the load shows in N again";
    ASSERT_NO_FATAL_FAILURE(stopBoth());
    EXPECT_EQ(mainLog().find("EXCEPTION"), std::string::npos) << mainLog();
    const char* phrases = std::getenv("VANTREL_WALK_PHRASES");
    if (phrases && std::string(phrases) == "1")
        EXPECT_EQ(mainLog().find("MISSING PHRASE"), std::string::npos) << mainLog();
}

// Page Setup shows each margin with its unit and quits on Escape; a pull to break's card shows its whole
// summary; the results menu names its minimum and maximum apart, and a new peak's labels read as words;
// once run, the long result labels stand beside whole values and within their data view columns.
TEST_F(Q6PlusWalkTest, PageSetupCardsAndResultNamesReadWhole) {
    ASSERT_NO_FATAL_FAILURE(clickFor("File", "PageSetup"));
    // The menu slides in: its button takes a press once it stands.
    ASSERT_TRUE(framesPass(10));
    ASSERT_NO_FATAL_FAILURE(picture("file-menu"));
    ASSERT_NO_FATAL_FAILURE(clickFor("PageSetup", "LeftMargin"));
    ASSERT_NO_FATAL_FAILURE(picture("page-setup"));
    ASSERT_NO_FATAL_FAILURE(press("Escape"));
    EXPECT_TRUE(waitFor([&] { return !listed("LeftMargin"); })) << "Escape leaves the page set-up open";

    ASSERT_NO_FATAL_FAILURE(clickFor("File", "Logout"));
    ASSERT_NO_FATAL_FAILURE(clickFor("Logout", "UserPassword"));
    ASSERT_NO_FATAL_FAILURE(click("UserAdministrator"));
    ASSERT_NO_FATAL_FAILURE(clickFor("Done", "TestsStepsMode"));
    ASSERT_NO_FATAL_FAILURE(clickFor("TestsStepsMode", "TbBreak"));
    ASSERT_NO_FATAL_FAILURE(picture("builder-groups"));
    ASSERT_NO_FATAL_FAILURE(pressUntil("TbBreak", [&] { return listed("TbPullToBreak").has_value(); }));
    ASSERT_NO_FATAL_FAILURE(clickFor("TbPullToBreak", "CoefBreakPercent"));
    ASSERT_NO_FATAL_FAILURE(typeInto("CoefBreakPercent", "50"));
    ASSERT_NO_FATAL_FAILURE(typeInto("CoefMinBreak", "10"));
    ASSERT_NO_FATAL_FAILURE(typeInto("CoefSpeed", "60"));
    ASSERT_NO_FATAL_FAILURE(click("Done"));
    ASSERT_TRUE(waitFor([&] { return !listed("CoefSpeed"); }));
    ASSERT_NO_FATAL_FAILURE(picture("card-summary"));

    std::optional<ListedWindow> results;
    ASSERT_NO_FATAL_FAILURE(clickStepRow(2, kResultsListId));
    ASSERT_TRUE(waitFor([&] { return (results = listed(kResultsListId)).has_value(); }));
    ASSERT_TRUE(framesPass(3));
    ASSERT_NO_FATAL_FAILURE(clickAt(results->x + 60, results->y + results->height + 25));
    ASSERT_TRUE(waitFor([&] { return listed(std::string(kRowPrefix) + "Peak").has_value(); }))
        << ReadFile(windowListPath());
    ASSERT_NO_FATAL_FAILURE(picture("results-menu"));
    EXPECT_TRUE(listed(std::string(kRowPrefix) + "Minimum")) << ReadFile(windowListPath());
    EXPECT_TRUE(listed(std::string(kRowPrefix) + "Maximum")) << ReadFile(windowListPath());
    ASSERT_NO_FATAL_FAILURE(clickFor(std::string(kRowPrefix) + "Peak", "NumberedAlgorithm"));
    ASSERT_NO_FATAL_FAILURE(picture("peak-labels"));
    ASSERT_NO_FATAL_FAILURE(clickFor("Done", kResultsListId));
    ASSERT_NO_FATAL_FAILURE(picture("peak-results"));

    // With the break's results too, saved and run once to its break: the results panel shows the long
    // labels ("Distance at Peak", "Break Distance") beside their whole values, the data view their headers.
    ASSERT_NO_FATAL_FAILURE(addResult("Break", "LabelId"));
    ASSERT_NO_FATAL_FAILURE(clickFor("Done", kResultsListId));
    ASSERT_NO_FATAL_FAILURE(click("Done"));
    ASSERT_TRUE(waitFor([&] { return !listed(kResultsListId); }));
    ASSERT_NO_FATAL_FAILURE(leaveBuilderSavingAs("LongLabels"));
    ASSERT_NO_FATAL_FAILURE(openAndStartRun("LongLabels"));
    const std::string runRow = std::string(kRowPrefix) + "1";
    EXPECT_TRUE(waitLong([&] { return listed(runRow) && listed("StartTest") && !listed("StopTest"); }))
        << ReadFile(windowListPath()) << mainLog();
    ASSERT_NO_FATAL_FAILURE(picture("long-label-results"));
    ASSERT_NO_FATAL_FAILURE(click("DataView"));
    // The data view's row spans the view, unlike the narrow run list's row of the graphs view.
    EXPECT_TRUE(waitFor([&] {
        const std::vector<ListedWindow> shown = windows();
        return std::any_of(shown.begin(), shown.end(), [&](const ListedWindow& window) {
            return window.id == runRow && window.width > 300;
        });
    })) << ReadFile(windowListPath());
    ASSERT_NO_FATAL_FAILURE(picture("long-label-headers"));
    ASSERT_NO_FATAL_FAILURE(stopBoth());
    EXPECT_EQ(mainLog().find("EXCEPTION"), std::string::npos) << mainLog();
}

// The stage's watchdog raised as the run's move starts (its input bit in every sample from then on, as the
// stage's Watchdog button sets it): the message that opens reads the watchdog's English text, no phrase is
// missing.
TEST_F(Q6PlusOnScreenTest, TheWatchdogDuringARunShowsItsEnglishText) {
    m_relay->raiseInputBitsOnCommand(cControllerCommand_gotoDistanceAtVelocity, 0x4000);
    ASSERT_TRUE(logInAndStartTheFixtureTest()) << m_relay->commands().size() << " commands relayed";
    const std::optional<ListedWindow> main = listed(kMainWindowId);
    ASSERT_TRUE(main) << ReadFile(windowListPath());
    const int middleX = main->x + main->width / 2;
    const int middleY = main->y + main->height / 2;
    EXPECT_TRUE(waitFor([&] { return pixel(middleX, middleY) == "255,0,0"; })) << ReadFile(windowListPath());
    ASSERT_TRUE(framesPass(5)) << ReadFile(errors());
    const char* pictures = std::getenv("VANTREL_WALK_PICTURES");
    if (pictures && *pictures) {
        std::filesystem::create_directories(pictures);
        EXPECT_EQ(std::system(("DISPLAY=" + m_display + " import -window root '" + pictures + "/watchdog.png'").c_str()),
                  0);
    }
    endAndExpectNoMissingPhrase();
}

// A push to a load built by clicks and keys, 100 typed as its target and 5 as its distance limit, is
// stored as a push (both below the start) and runs downward: the stage moves down to the limit, the load
// profile giving no load below its start.
TEST_F(Q6PlusWalkTest, APushTypedAsOneHundredRunsDownward) {
    ASSERT_NO_FATAL_FAILURE(logInAsAdministrator());
    ASSERT_NO_FATAL_FAILURE(savePushTest("Push100"));
    const std::string file = ReadFile(testFile("Push100"));
    EXPECT_TRUE(Holds(file, "-100.0")) << file;
    EXPECT_TRUE(Holds(file, "-5.0")) << file;

    ASSERT_NO_FATAL_FAILURE(openAndStartRun("Push100"));
    ASSERT_NO_FATAL_FAILURE(picture("pushing"));
    std::vector<std::filesystem::path> runs;
    EXPECT_TRUE(waitLong([&] {
        return !(runs = filesIn("Runs", ".vntrundata")).empty() && !listed("StopTest");
    })) << ReadFile(windowListPath())
        << mainLog();
    ASSERT_NO_FATAL_FAILURE(picture("pushed"));
    ASSERT_FALSE(runs.empty());
    const auto [lowest, farthest] = DistanceSpan(runs.front());
    EXPECT_NEAR(lowest, -5.0f, 0.5f) << "the stage moves down to the limit";
    EXPECT_LE(farthest, 0.1f) << "and never up";
    ASSERT_NO_FATAL_FAILURE(stopBoth());
    EXPECT_EQ(mainLog().find("EXCEPTION"), std::string::npos) << mainLog();
}

// The load unit chosen on the display formats page is the readout's unit after a restart, though a test
// with its own unit was opened since: while open, the test shows its own unit.
TEST_F(Q6PlusWalkTest, TheLoadUnitChosenOnTheDisplayFormatsPageStaysThroughARestart) {
    ASSERT_NO_FATAL_FAILURE(logInAsAdministrator());
    const std::string newtons = loadUnitPixels();
    ASSERT_FALSE(newtons.empty());
    // A test made while the unit is N keeps N as its own.
    ASSERT_NO_FATAL_FAILURE(savePushTest("InNewtons"));
    ASSERT_NO_FATAL_FAILURE(clickFor("File", "SetupDesktop"));
    ASSERT_NO_FATAL_FAILURE(clickFor("SetupDesktop", "DisplayFormatsSettings"));
    ASSERT_NO_FATAL_FAILURE(click("DisplayFormatsSettings"));
    ASSERT_TRUE(waitFor([&] { return listed("LoadFlag").has_value(); })) << ReadFile(windowListPath());
    ASSERT_NO_FATAL_FAILURE(chooseLoadUnit());
    ASSERT_NO_FATAL_FAILURE(clickDone());
    ASSERT_TRUE(waitFor([&] { return listed("DisplayFormatsSettings").has_value(); }));
    ASSERT_NO_FATAL_FAILURE(clickDone());
    ASSERT_TRUE(waitFor([&] { return listed("TestsStepsMode").has_value(); })) << ReadFile(windowListPath());
    ASSERT_TRUE(waitFor([&] { return loadUnitPixels() != newtons; })) << "the load shows in N still";
    // Taken once the repaint has settled: the first changed picture may be one drawn part-way.
    ASSERT_TRUE(framesPass(3));
    const std::string kilograms = loadUnitPixels();
    ASSERT_NO_FATAL_FAILURE(picture("kgf-chosen"));

    const std::string testRow = std::string(kRowPrefix) + "InNewtons";
    ASSERT_NO_FATAL_FAILURE(pressUntil(testRow, [&] { return listed("StartTest").has_value(); }));
    EXPECT_TRUE(waitFor([&] { return loadUnitPixels() == newtons; }))
        << "the open test does not show its own unit";
    ASSERT_NO_FATAL_FAILURE(picture("test-in-newtons"));
    ASSERT_NO_FATAL_FAILURE(pressUntil("Done", [&] { return listed(testRow) && listed("TestsStepsMode"); }));

    ASSERT_NO_FATAL_FAILURE(stopBoth());
    ASSERT_NO_FATAL_FAILURE(startBoth());
    ASSERT_TRUE(waitFor([&] { return listed("TestsStepsMode").has_value(); })) << ReadFile(windowListPath());
    EXPECT_TRUE(waitFor([&] { return loadUnitPixels() == kilograms; }))
        << "the load shows in another unit after the restart";
    ASSERT_NO_FATAL_FAILURE(picture("restarted"));
    ASSERT_NO_FATAL_FAILURE(stopBoth());
    EXPECT_EQ(mainLog().find("EXCEPTION"), std::string::npos) << mainLog();
}

// The fixture test run, then both programs restarted: the test opens with its stored run's curve on axes
// of its range, and its printout's graph page spans the page; a picture of each. One run: a second would
// start where the first stopped and draw a point.
TEST_F(Q6PlusWalkTest, AStoredRunsGraphShowsAsItsTestOpensAndPrintsAcrossThePage) {
    ASSERT_NO_FATAL_FAILURE(writeFixtureFolder());
    ASSERT_NO_FATAL_FAILURE(logInAndOpenFixture());
    ASSERT_NO_FATAL_FAILURE(runToRow(1));
    ASSERT_NO_FATAL_FAILURE(picture("runs-recorded"));
    ASSERT_NO_FATAL_FAILURE(stopBoth());

    // Started again: the test opens on its stored run, and no button is pressed before the picture.
    ASSERT_NO_FATAL_FAILURE(logInAndOpenFixture());
    EXPECT_TRUE(waitFor([&] { return listed(std::string(kRowPrefix) + "1").has_value(); }))
        << ReadFile(windowListPath());
    ASSERT_TRUE(framesPass(20));
    ASSERT_NO_FATAL_FAILURE(picture("stored-runs-graph"));

    // The printout's first page is the graph, rendered for review.
    const std::string printed = printedText("stored-runs-print");
    EXPECT_FALSE(printed.empty());
    const std::vector<std::filesystem::path> printouts = filesIn("Printouts", ".pdf");
    ASSERT_FALSE(printouts.empty());
    char number[8];
    std::snprintf(number, sizeof number, "%02d-", ++m_pictureCount);
    const std::string page = m_pictures + "/" + number + "printed-graph-page";
    EXPECT_EQ(std::system(("pdftoppm -r 60 -f 1 -l 1 -singlefile -png '" + printouts.back().string() + "' '" +
                           page + "'")
                              .c_str()),
              0);
    ASSERT_NO_FATAL_FAILURE(stopBoth());
    EXPECT_EQ(mainLog().find("EXCEPTION"), std::string::npos) << mainLog();
}

// The administrator of a data folder the writer made logs in and prints the fixture test's run: each
// page's header names the administrator, and no text of the printout is a missing phrase.
TEST_F(Q6PlusWalkTest, ThePrintedHeaderNamesTheUserLoggedIn) {
    ASSERT_NO_FATAL_FAILURE(writeFixtureFolder());
    ASSERT_NO_FATAL_FAILURE(logInAndOpenFixture());
    ASSERT_NO_FATAL_FAILURE(runToRow(1));
    const std::string printed = printedText("printed-header");
    ASSERT_FALSE(printed.empty());
    const std::vector<std::filesystem::path> printouts = filesIn("Printouts", ".pdf");
    ASSERT_FALSE(printouts.empty());
    char number[8];
    std::snprintf(number, sizeof number, "%02d-", ++m_pictureCount);
    EXPECT_EQ(std::system(("pdftoppm -r 60 -f 1 -l 1 -singlefile -png '" + printouts.back().string() + "' '" +
                           m_pictures + "/" + number + "printed-header-page'")
                              .c_str()),
              0);
    // The header is the first line of each page (pages are split by form feeds).
    for (const std::string& page : Split(printed, '\f')) {
        if (page.find_first_not_of(" \n") == std::string::npos)
            continue;
        std::istringstream lines(page);
        std::string header;
        while (std::getline(lines, header) && header.find_first_not_of(' ') == std::string::npos) {
        }
        EXPECT_NE(header.find("Administrator"), std::string::npos) << "header: " << header << "\n" << printed;
    }
    EXPECT_EQ(printed.find(kMissingPhrase), std::string::npos) << printed;
    ASSERT_NO_FATAL_FAILURE(stopBoth());
    EXPECT_EQ(mainLog().find("EXCEPTION"), std::string::npos) << mainLog();
}

// A pull to a distance with a maximum result built in the builder and run twice, the second run retyped to
// pull on from where the first stopped, farther and slower: the second run's own curve shows while it is
// recorded; with the second selected, the report's statistics are its figures alone; the second deleted
// from the toolbar, the first is shown with its own figures, and its report reads them.
TEST_F(Q6PlusWalkTest, TwoRunsShowTheirOwnCurvesAndFiguresAndPrintTheirOwnStatistics) {
    const std::string name = "TwoPulls";
    const std::string testRow = std::string(kRowPrefix) + name;
    const std::string firstRow = std::string(kRowPrefix) + "1";
    const std::string secondRow = std::string(kRowPrefix) + "2";
    const auto atTestList = [&] { return listed(testRow) && listed("TestsStepsMode"); };
    ASSERT_NO_FATAL_FAILURE(logInAsAdministrator());
    ASSERT_NO_FATAL_FAILURE(clickFor("TestsStepsMode", "TbBreak"));
    ASSERT_NO_FATAL_FAILURE(pressUntil("TbBreak", [&] { return listed("TbPullToDistance").has_value(); }));
    ASSERT_NO_FATAL_FAILURE(clickFor("TbPullToDistance", "CoefTargetDistance"));
    ASSERT_NO_FATAL_FAILURE(typeInto("CoefTargetDistance", "1"));
    ASSERT_NO_FATAL_FAILURE(typeInto("CoefSpeed", "60"));
    ASSERT_NO_FATAL_FAILURE(picture("pull-to-1"));
    ASSERT_NO_FATAL_FAILURE(click("Done"));
    ASSERT_TRUE(waitFor([&] { return !listed("CoefSpeed"); }));
    ASSERT_NO_FATAL_FAILURE(clickStepRow(2, kResultsListId));
    ASSERT_NO_FATAL_FAILURE(addResult("Maximum", "LabelId"));
    ASSERT_NO_FATAL_FAILURE(picture("maximum"));
    ASSERT_NO_FATAL_FAILURE(clickFor("Done", kResultsListId));
    ASSERT_NO_FATAL_FAILURE(click("Done"));
    ASSERT_TRUE(waitFor([&] { return !listed(kResultsListId); }));
    ASSERT_NO_FATAL_FAILURE(leaveBuilderSavingAs(name));

    ASSERT_NO_FATAL_FAILURE(pressUntil(testRow, [&] { return listed("StartTest").has_value(); }));
    ASSERT_NO_FATAL_FAILURE(runToRow(1));
    ASSERT_TRUE(waitFor([&] { return filesIn("Runs", ".vntcoefs").size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(picture("first-run"));

    ASSERT_NO_FATAL_FAILURE(pressUntil("Done", atTestList));
    ASSERT_NO_FATAL_FAILURE(openInBuilder(testRow));
    ASSERT_NO_FATAL_FAILURE(retypePull(1, "2", "6"));
    ASSERT_NO_FATAL_FAILURE(leaveBuilderSaving("save-again-question"));
    ASSERT_TRUE(waitLong(atTestList)) << ReadFile(windowListPath());
    ASSERT_NO_FATAL_FAILURE(pressUntil(testRow, [&] { return listed(firstRow) && listed("StartTest"); }));
    ASSERT_TRUE(framesPass(3));
    ASSERT_NO_FATAL_FAILURE(click("StartTest"));
    ASSERT_TRUE(waitFor([&] { return listed("StopTest").has_value(); })) << ReadFile(windowListPath());
    // Pictured once its curve is drawn, while it still pulls.
    EXPECT_TRUE(waitFor([&] { return darkPixelsIn(kPlotArea) > 200; })) << "no curve is drawn";
    ASSERT_NO_FATAL_FAILURE(picture("second-run-recording"));
    EXPECT_TRUE(listed("StopTest")) << "the second run ended before its picture";
    ASSERT_TRUE(waitLong([&] { return listed(secondRow) && listed("StartTest") && !listed("StopTest"); }))
        << ReadFile(windowListPath()) << mainLog();
    ASSERT_TRUE(waitFor([&] { return filesIn("Runs", ".vntcoefs").size() == 2; }));
    ASSERT_NO_FATAL_FAILURE(picture("second-run"));
    // The engine's peak of each run, as its coefficient file keeps it.
    const std::vector<std::filesystem::path> stored = filesIn("Runs", ".vntcoefs");
    ASSERT_EQ(stored.size(), 2u);
    const double firstPeak = StoredResult(stored[0], "Max Load");
    const double secondPeak = StoredResult(stored[1], "Max Load");
    // The first pulls to 1 mm, the second from where it stopped to 2 mm: the stage's load is 115 N and
    // 146 N there, rising to 150 N at 3.6 mm. A busy machine stops the faster first pull a little late.
    EXPECT_GT(firstPeak, 100);
    EXPECT_LT(firstPeak, secondPeak - 5);
    EXPECT_NEAR(secondPeak, 146, 5);

    // The statistics view printed with the second run selected: its row, and statistics of it alone. The
    // statistics button shows in the data view.
    ASSERT_NO_FATAL_FAILURE(click("DataView"));
    ASSERT_NO_FATAL_FAILURE(click("Zodi-SigmaView"));
    ASSERT_TRUE(waitFor([&] { return listed(std::string(kRowPrefix) + "Average").has_value(); }))
        << ReadFile(windowListPath());
    ASSERT_NO_FATAL_FAILURE(picture("statistics-of-two"));
    const std::string printedSecond = printedText("second-selected");
    ASSERT_NO_FATAL_FAILURE(closePrintingMessage());
    ASSERT_NO_FATAL_FAILURE(picture("second-printed"));
    expectStatisticsOfOneRun(printedSecond, 2, secondPeak);

    // The second run deleted from the graphs view's toolbar: the first is selected, its curve and results
    // shown. The stage's window covers the delete button: it is moved aside for the press and put back.
    ASSERT_NO_FATAL_FAILURE(click("Zodi-GraphsView"));
    ASSERT_TRUE(waitFor([&] { return !listed(std::string(kRowPrefix) + "Average"); }))
        << ReadFile(windowListPath());
    const auto moveStage = [&](int x, int y) {
        return xdotool(std::string("search --onlyvisible --name '") + kStageTitle + "' windowmove " +
                       std::to_string(x) + " " + std::to_string(y));
    };
    ASSERT_TRUE(moveStage(0, 0));
    ASSERT_NO_FATAL_FAILURE(picture("before-delete"));
    ASSERT_NO_FATAL_FAILURE(click("DeleteRun"));
    ASSERT_TRUE(waitFor([&] { return !listed(secondRow) || pixel(400, 300) == kPromptGrey; }))
        << ReadFile(windowListPath());
    if (listed(secondRow)) {
        ASSERT_NO_FATAL_FAILURE(picture("delete-question"));
        ASSERT_NO_FATAL_FAILURE(clickAt(635, 480));
    }
    ASSERT_TRUE(waitFor([&] { return !listed(secondRow) && listed(firstRow); })) << ReadFile(windowListPath());
    ASSERT_TRUE(moveStage(kStageX, kStageY));
    ASSERT_TRUE(waitFor([&] { return filesIn("Runs", ".vntcoefs").size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(picture("first-run-left"));

    // Its printout: the first run's row and statistics of it alone. The statistics stay on in the data view.
    ASSERT_NO_FATAL_FAILURE(click("DataView"));
    ASSERT_TRUE(waitFor([&] { return listed(std::string(kRowPrefix) + "Average").has_value(); }))
        << ReadFile(windowListPath());
    const std::string printedFirst = printedText("first-left");
    ASSERT_NO_FATAL_FAILURE(closePrintingMessage());
    ASSERT_NO_FATAL_FAILURE(picture("first-printed"));
    expectStatisticsOfOneRun(printedFirst, 1, firstPeak);
    ASSERT_NO_FATAL_FAILURE(stopBoth());
    EXPECT_EQ(mainLog().find("EXCEPTION"), std::string::npos) << mainLog();
}
