// The idle main loop's wake: a wake from another thread ends the wait, a wake that came first is kept
// for the next wait, and without one the wait runs out.

#include "MainLoopWake.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

TEST(MainLoopWake, AWakeEndsTheWaitAndIsKeptWhenItComesFirst) {
    MainLoopWake::waitFor(0); // no wake left over from elsewhere

    EXPECT_FALSE(MainLoopWake::waitFor(5));

    MainLoopWake::wake();
    const auto keptStart = Clock::now();
    EXPECT_TRUE(MainLoopWake::waitFor(60'000));
    EXPECT_LT(Clock::now() - keptStart, std::chrono::seconds(30));
    // Taken once: the next wait runs out again.
    EXPECT_FALSE(MainLoopWake::waitFor(5));

    const auto start = Clock::now();
    std::thread waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        MainLoopWake::wake();
    });
    EXPECT_TRUE(MainLoopWake::waitFor(60'000));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
    waker.join();
}

// Many wakes from several threads while the loop waits and works: every round ends by a wake, none hangs.
TEST(MainLoopWake, NoWakeIsLostAgainstAWaitingLoop) {
    MainLoopWake::waitFor(0);
    for (int round = 0; round < 200; ++round) {
        std::thread waker([] { MainLoopWake::wake(); });
        EXPECT_TRUE(MainLoopWake::waitFor(60'000)) << "round " << round;
        waker.join();
    }
}

} // namespace
