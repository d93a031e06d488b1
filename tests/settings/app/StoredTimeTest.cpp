#include "StoredTime.h"

#include "SecurityTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::int64_t kNow = 0x123456789LL; // high word 1, low word 0x23456789

struct FormatCase {
    std::int64_t time;
    const wchar_t* text;
};

TEST(StoredTime, IsTheLowThenTheHighWordEachSignedAndEachFollowedByAComma) {
    const FormatCase cases[] = {
        {0, L"0,0,"},
        {5, L"5,0,"},
        {2147483647, L"2147483647,0,"},
        {2147483648LL, L"-2147483648,0,"},
        {0x100000005LL, L"5,1,"},
        {-1, L"-1,-1,"},
        {1717000000, L"1717000000,0,"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatStoredTime(c.time), c.text) << c.time;
        EXPECT_EQ(ParseDateFields(c.text, kNow), c.time) << c.time;
    }
}

struct ParseCase {
    const wchar_t* text;
    std::int64_t expected;
};

TEST(StoredTime, ReadsOverTheCurrentTimeWordByWord) {
    const ParseCase cases[] = {
        {L"", kNow},            // no comma: the present
        {L"17", kNow},          // still no comma
        {L"5,", 0x100000005LL}, // one comma: only the low word
        {L"5,0,", 5},
        {L"5,0", 0x100000005LL}, // the high word needs its comma
        {L"x,0,", 0},            // not a number counts as 0
        {L"7,abc,", 7},
        {L"-2147483648,0,", 2147483648LL},
        {L"1,2,3,4,", 0x200000001LL}, // words after the second are ignored
        {L" 9 ,0,", 9},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseDateFields(c.text, kNow), c.expected) << std::wstring(c.text);
}

TEST(StoredTime, ReadsOverTheInstalledClockWhenNoMomentIsGiven) {
    FixedClockAndCheapHashes fixed(kNow);
    EXPECT_EQ(ParseDateFields(L""), kNow);
    EXPECT_EQ(ParseDateFields(L"5,0,"), 5);
}

TEST(StoredTime, DaysSinceADateAreWholeDaysTowardZero) {
    constexpr std::int64_t kDay = 86400;
    const std::int64_t entered = 1717000000;
    const std::wstring text = FormatStoredTime(entered);
    EXPECT_EQ(DaysSinceDate(text, entered), 0);
    EXPECT_EQ(DaysSinceDate(text, entered + kDay - 1), 0);
    EXPECT_EQ(DaysSinceDate(text, entered + kDay), 1);
    EXPECT_EQ(DaysSinceDate(text, entered + 30 * kDay + 5), 30);
    EXPECT_EQ(DaysSinceDate(text, entered - kDay + 1), 0);
    EXPECT_EQ(DaysSinceDate(text, entered - kDay), -1);
    EXPECT_EQ(DaysSinceDate(L"garbage", entered), 0); // no comma: now, age 0
}

// A difference beyond the 32-bit range holds at its limit instead of wrapping round to the other sign.
TEST(StoredTime, AnAgeBeyondThe32BitRangeKeepsItsSign) {
    const std::wstring longAgo = FormatStoredTime(0);
    const std::int64_t farFuture = 0x180000000LL;
    EXPECT_EQ(DaysSinceDate(longAgo, farFuture), 24855);
    EXPECT_EQ(DaysSinceDate(FormatStoredTime(farFuture), 0), -24855);
}

} // namespace
