/*
 * Runs a timer that counts in seconds against a fake clock that moves in milliseconds, and checks
 * how the current main object is replaced and put back. Most timer cases set up a FakeClock before
 * they read the timer and then move time only through advance(), so the expected figures are plain
 * sums of the steps. One case runs with no main object and therefore on real time. The current
 * main object is shared state behind static calls, so tests that need it empty assert that first,
 * and the test that sets it clears it again.
 */
#include "Timer.h"
#include "FakeOSMain.h"
#include "OSMainAccess.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdint>

using Vantrel::CommonData::Timer;

namespace {

// Each case runs the same story from a different clock start, the last ones just before the 32-bit
// tick count wraps, so that every comparison is made across the wrap at least once.
class TimerAcrossWrap : public ::testing::TestWithParam<std::uint32_t> {};

} // namespace

TEST_P(TimerAcrossWrap, PauseHoldsTheCountAndResumeGoesOn) {
    FakeClock clock(GetParam());
    Timer timer;
    timer.start(2.0);
    clock.advance(500);
    timer.pause();
    // The 3000 ms spent paused must not count: of the 2 s, 0.5 have run and 1.5 remain after
    // resume.
    clock.advance(3000);
    EXPECT_DOUBLE_EQ(timer.elapsed(), 0.5);
    timer.resume();
    EXPECT_DOUBLE_EQ(timer.elapsed(), 0.5);
    EXPECT_FALSE(timer.isExpired());
    EXPECT_DOUBLE_EQ(timer.remaining(), 1.5);
    EXPECT_DOUBLE_EQ(timer.overrun(), 0.0);

    // 500 + 1499 = 1999 ms of running time is still inside the 2000; one more tick reaches the
    // duration, and reaching it is already enough to expire.
    clock.advance(1499);
    EXPECT_FALSE(timer.isExpired());
    clock.advance(1);
    EXPECT_TRUE(timer.isExpired());
    EXPECT_DOUBLE_EQ(timer.remaining(), 0.0);
    clock.advance(250);
    EXPECT_DOUBLE_EQ(timer.overrun(), 0.25);
}

TEST_P(TimerAcrossWrap, RestartKeepsTheDuration) {
    FakeClock clock(GetParam());
    Timer timer;
    timer.start(1.0);
    // 200 ms past the end. The restart drops that excess, so a full 1000 ms has to pass again
    // before the timer expires.
    clock.advance(1200);
    EXPECT_TRUE(timer.isExpired());
    timer.restart();
    EXPECT_DOUBLE_EQ(timer.duration(), 1.0);
    EXPECT_FALSE(timer.isExpired());
    clock.advance(1000);
    EXPECT_TRUE(timer.isExpired());
}

// Expiring is a state of its own: it holds on any clock reading, tick 0 included, until a new start.
TEST_P(TimerAcrossWrap, ExpireRunsOutUntilTheNextStart) {
    FakeClock clock(GetParam());
    Timer timer;
    EXPECT_FALSE(timer.isStarted());
    timer.start(2.0);
    EXPECT_TRUE(timer.isStarted());
    clock.advance(500);
    timer.expire();
    EXPECT_FALSE(timer.isStarted());
    EXPECT_TRUE(timer.isExpired());
    EXPECT_DOUBLE_EQ(timer.remaining(), 0.0);
    timer.start(2.0);
    EXPECT_FALSE(timer.isExpired());
    EXPECT_DOUBLE_EQ(timer.remaining(), 2.0);
    // A restart also leaves the expired state, just as start() does above.
    timer.expire();
    timer.restart();
    EXPECT_TRUE(timer.isStarted());
    EXPECT_FALSE(timer.isExpired());
}

// The second to last pair wraps at chosen moments: 0xFFFFFFFF - 499 reads 0 after 500 ms, where
// the first case pauses and the third expires, and 0xFFFFFFFF - 1999 reads 0 after the full 2 s.
INSTANTIATE_TEST_SUITE_P(Timer, TimerAcrossWrap,
                         ::testing::Values(0u, 1000u, 0xFFFFFFFFu - 499u, 0xFFFFFFFFu - 1999u, 0xFFFFFFFFu));

TEST(Timer, FreshTimerHasRunOutWhereverTheClockStands) {
    // 0x7FFFFFFF and 0x80000001 lie on either side of the signed middle, where a signed difference
    // from tick 0 would change its sign.
    for (const std::uint32_t start : {0u, 5u, 0x7FFFFFFFu, 0x80000001u, 0xFFFFFFF0u}) {
        FakeClock clock(start);
        const Timer timer;
        EXPECT_TRUE(timer.isExpired()) << start;
        EXPECT_DOUBLE_EQ(timer.remaining(), 0.0);
    }
}

TEST(Timer, PauseOnTickZeroStillPauses) {
    FakeClock clock(0xFFFFFFFFu - 99u);
    Timer timer;
    timer.start(1.0);
    clock.advance(100); // the clock now reads 0
    timer.pause();
    clock.advance(5000);
    EXPECT_TRUE(timer.isPaused());
    EXPECT_DOUBLE_EQ(timer.elapsed(), 0.1);
    timer.resume();
    clock.advance(100);
    EXPECT_DOUBLE_EQ(timer.elapsed(), 0.2);
}

TEST(Timer, ResetSetsTheStartWithoutTheClock) {
    Timer timer;
    timer.reset(40);
    FakeClock clock(1040);
    timer.start(0.5);
    // Sets the start back to tick 640, so 0.4 s have run, and the 0.5 s duration given to start()
    // still applies.
    timer.reset(clock.now() - 400);
    EXPECT_DOUBLE_EQ(timer.elapsed(), 0.4);
    EXPECT_FALSE(timer.isExpired());
}

TEST(Timer, WithoutAMainObjectTheMonotonicClockCounts) {
    ASSERT_FALSE(OSMainAccess::current());
    Timer timer;
    timer.start(3600.0);
    EXPECT_FALSE(timer.isExpired());
    // Real time passes here, so only a generous upper bound can be checked.
    EXPECT_LT(timer.elapsed(), 60.0);
}

TEST(OSMainAccess, EmptyMainObjectThrowsTheCountedPointerError) {
    ASSERT_FALSE(OSMainAccess::current());
    try {
        (void)OSMainAccess::current()->milliseconds();
        FAIL() << "no exception";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.message(), "operator->() NULL PTR");
    }
}

TEST(OSMainAccess, ScopedDoubleIsUndoneAtTheEnd) {
    const SmartCountedPtr<NimbralOSMain> owner(new FakeOSMain);
    OSMainAccess::setCurrent(owner);
    {
        FakeClock clock(77);
        EXPECT_EQ(OSMainAccess::milliseconds(), 77u);
        EXPECT_NE(OSMainAccess::current().get(), owner.get());
    }
    EXPECT_EQ(OSMainAccess::current().get(), owner.get());
    // Leaves the shared state empty again for the tests that assert so.
    OSMainAccess::setCurrent({});
    EXPECT_FALSE(OSMainAccess::current());
}
