/*
 * Sends bursts of lines through a ThrottledLog with a budget of 10 a second, on a fake clock, and
 * checks what reaches the target log. The steps build on one another, since the count of lines
 * left out carries over from one second to the next.
 */
#include "DemoStageFixture.h"
#include "ThrottledLog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::size_t LineCount(const CollectingLog& log) {
    return static_cast<std::size_t>(std::count(log.m_text.begin(), log.m_text.end(), '\n'));
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST(ThrottledLogTest, AFloodWritesAtMostTheBudgetEachSecondAndCountsTheRest) {
    FakeClock clock;
    CollectingLog target;
    ThrottledLog log(target, clock, 10, "Pipe");
    for (int line = 0; line < 1000; ++line)
        log.write("bad message\n");
    EXPECT_EQ(LineCount(target), 10u);

    clock.m_now += 999;
    log.write("bad message\n");
    log.flush();
    EXPECT_EQ(LineCount(target), 10u) << "still the same second";

    clock.m_now += 1;
    log.flush();
    ASSERT_EQ(LineCount(target), 11u);
    // The flood loses 1000 - 10 = 990 lines and the one written at 999 ms makes 991.
    EXPECT_TRUE(EndsWith(target.m_text, "\nPipe: 991 more lines left out\n"));
    for (int line = 0; line < 20; ++line)
        log.write("bad message\n");
    EXPECT_EQ(LineCount(target), 20u) << "the count is one of the new second's lines";
    // The summary uses one of the ten lines, so 9 of these 20 pass and 11 do not: 991 + 11 = 1002.
    EXPECT_EQ(log.leftOutTotal(), 1002u);

    clock.m_now += 5000;
    log.flush();
    log.write("quiet again\n");
    EXPECT_TRUE(EndsWith(target.m_text, "left out\nquiet again\n"));
}
