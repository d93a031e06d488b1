/*
 * Checks the main log's line format, the hold-back of repeated lines and the error marker without
 * waiting for real time. Two separate clocks are in play: m_now feeds the time stamps and the
 * repetition rule, m_clock the marker. Repeated lines are counted until a later write or
 * FlushMainLog() puts the count into the file, so the order of writes, clock steps and reads
 * decides what a test sees.
 */
#include "FakeOSMain.h"
#include "IniSettings.h"
#include "MainLog.h"
#include "TempDataFolder.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace std::chrono_literals;
using Vantrel::Text::FromUtf16LeBytes;

namespace {

// 1 July 2024, 09:05:07 UTC.
constexpr std::time_t kJulyFirst = 1719824707;

} // namespace

class MainLogClockTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        const char* zone = std::getenv("TZ");
        // Copied at once, because setenv may overwrite the string getenv returned; nullopt keeps
        // "not set" apart from an empty value.
        m_savedZone = zone ? std::optional<std::string>(zone) : std::nullopt;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        m_now = std::chrono::system_clock::from_time_t(kJulyFirst);
        SetMainLogClock([this] { return m_now; });
        ForgetMainLogErrorMarker();
    }
    void TearDown() override {
        // Held-back counts are flushed while the data folder and the test's clock still exist. The
        // clock then has to go, because its lambda points to this fixture.
        FlushMainLog();
        SetMainLogClock({});
        ForgetMainLogErrorMarker();
        if (m_savedZone)
            ::setenv("TZ", m_savedZone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        TempDataFolder::TearDown();
    }
    std::wstring logText() const { return FromUtf16LeBytes(readDataFile("mainlog.txt")); }

    std::chrono::system_clock::time_point m_now;
    std::optional<std::string> m_savedZone;
};

TEST_F(MainLogClockTest, LineIsTheTextThenTheTimeStampInUtf16) {
    WriteMainLog(L"EXCEPTION: doMainLoop");
    std::string expected;
    for (const char c : std::string("EXCEPTION: doMainLoop24/07/01 09:05:07\r\n"))
        expected += {c, '\0'};
    // 21 characters of text, 17 of time stamp and 2 for the line end make 40, at two bytes each.
    EXPECT_EQ(expected.size(), 80u);
    EXPECT_EQ(readDataFile("mainlog.txt"), expected);
}

TEST_F(MainLogClockTest, RepetitionWithinASecondIsWrittenOnceThenCounted) {
    WriteMainLogWithSource("EXCEPTION: doMainLoop", "Engine");
    // The run lasts 5 s, but each write comes 100 ms after the one before, so all 50 are held
    // back. The count line carries the time of the last repetition, 09:05:12, not that of the
    // write that releases it.
    for (int turn = 0; turn < 50; ++turn) {
        m_now += 100ms;
        WriteMainLogWithSource("EXCEPTION: doMainLoop", "Engine");
    }
    EXPECT_EQ(logText(), L"EXCEPTION: doMainLoop24/07/01 09:05:07 (Engine)\r\n");

    m_now += 1s;
    WriteMainLog(L"Loader: file missing");
    EXPECT_EQ(logText(), L"EXCEPTION: doMainLoop24/07/01 09:05:07 (Engine)\r\n"
                         L"EXCEPTION: doMainLoop (repeated 50 more times)24/07/01 09:05:12 (Engine)\r\n"
                         L"Loader: file missing24/07/01 09:05:13\r\n");
}

TEST_F(MainLogClockTest, EachLineOfAFailingLoopTurnIsHeldBack) {
    // The two lines alternate, so repetition is tracked per line and not just against the previous
    // one. The last turn is at 950 ms, still 09:05:07.
    for (int turn = 0; turn < 20; ++turn) {
        WriteMainLogWithSource("operator->() NULL PTR SmartCountedPtr 56", "ZendalLayoutWindow");
        WriteMainLog(L"EXCEPTION: doMainLoop");
        m_now += 50ms;
    }
    EXPECT_EQ(logText(), L"operator->() NULL PTR SmartCountedPtr 5624/07/01 09:05:07 (ZendalLayoutWindow)\r\n"
                         L"EXCEPTION: doMainLoop24/07/01 09:05:07\r\n");
    FlushMainLog();
    EXPECT_EQ(logText(),
              L"operator->() NULL PTR SmartCountedPtr 5624/07/01 09:05:07 (ZendalLayoutWindow)\r\n"
              L"EXCEPTION: doMainLoop24/07/01 09:05:07\r\n"
              L"operator->() NULL PTR SmartCountedPtr 56 (repeated 19 more times)24/07/01 09:05:07 "
              L"(ZendalLayoutWindow)\r\n"
              L"EXCEPTION: doMainLoop (repeated 19 more times)24/07/01 09:05:07\r\n");
}

TEST_F(MainLogClockTest, SameLineAfterAPauseOrFromAnotherSourceIsWrittenAgain) {
    WriteMainLog(L"A");
    m_now += 1s;
    WriteMainLog(L"A");
    // The source makes this a different line, yet it does not end the run of plain "A": the two
    // writes after it are still held back.
    WriteMainLogWithSource("A", "S");
    m_now += 200ms;
    WriteMainLog(L"A");
    m_now += 200ms;
    WriteMainLog(L"A");
    FlushMainLog();
    EXPECT_EQ(logText(), L"A24/07/01 09:05:07\r\n"
                         L"A24/07/01 09:05:08\r\n"
                         L"A24/07/01 09:05:08 (S)\r\n"
                         L"A (repeated 2 more times)24/07/01 09:05:08\r\n");
}

class MainLogMarkerTest : public MainLogClockTest {
protected:
    FakeClock m_clock{5000};
};

TEST_F(MainLogMarkerTest, MarkerShowsForTenSecondsAfterTheLastWrite) {
    EXPECT_FALSE(MainLogErrorPending()); // reads the INI value (default 1)
    WriteMainLog(L"first");
    EXPECT_TRUE(MainLogErrorPending());
    m_clock.advance(6000);
    WriteMainLog(L"second");
    // The second write came at 11000, so the marker still shows at 20999 and is gone at 21000.
    // Counted from the first write it would have ended at 15000.
    m_clock.advance(9999);
    EXPECT_TRUE(MainLogErrorPending());
    m_clock.advance(1);
    EXPECT_FALSE(MainLogErrorPending());
    EXPECT_FALSE(MainLogErrorPending());
}

TEST_F(MainLogMarkerTest, WritesBeforeTheFirstQuestionRaiseNoMarker) {
    WriteMainLog(L"early");
    EXPECT_FALSE(MainLogErrorPending());
}

TEST_F(MainLogMarkerTest, SettingZeroKeepsTheMarkerOff) {
    // Written before the first question, since that is when the setting is read.
    WriteIniString(IniFileName, L"System", L"DisplayMainLogError", L"0");
    EXPECT_FALSE(MainLogErrorPending());
    WriteMainLog(L"line");
    EXPECT_FALSE(MainLogErrorPending());
}
