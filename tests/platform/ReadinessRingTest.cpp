#include "ReadinessRing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using Vantrel::Platform::ReadinessRing;

// The thread that armed the ring learns of input that it made itself before its write returns, and of
// nothing while nothing came; each arrival is told once.
TEST(ReadinessRing, TellsOfEachArrivalOnceWithoutBeingAskedOfTheKernel) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    ReadinessRing ring;
    if (!ring.watch(ends[0])) {
        ::close(ends[0]);
        ::close(ends[1]);
        GTEST_SKIP() << "the kernel offers no completion ring here";
    }
    EXPECT_FALSE(ring.becameReadable());
    ASSERT_EQ(::write(ends[1], "x", 1), 1);
    EXPECT_TRUE(ring.becameReadable());
    char byte = 0;
    ASSERT_EQ(::read(ends[0], &byte, 1), 1);
    EXPECT_FALSE(ring.becameReadable());
    for (int arrival = 0; arrival < 20; ++arrival) {
        ASSERT_EQ(::write(ends[1], "y", 1), 1);
        EXPECT_TRUE(ring.becameReadable()) << arrival;
        ASSERT_EQ(::read(ends[0], &byte, 1), 1);
    }
    EXPECT_TRUE(ring.watching());
    ring.stop();
    EXPECT_FALSE(ring.watching());
    EXPECT_TRUE(ring.becameReadable()) << "without a ring the caller reads the descriptor itself";
    ::close(ends[0]);
    ::close(ends[1]);
}
