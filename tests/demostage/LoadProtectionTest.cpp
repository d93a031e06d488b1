/*
 * Checks when a high load blocks upward motion and when it frees it again. Commands set the limits
 * and start a move, each period raises or lowers the load, and the protection then sets a latch, a
 * status bit and the allowed directions. Latch and status bit have separate lives: the latch
 * follows the load, while the bit stays in the samples after the latch has gone.
 */
#include "DemoStageFixture.h"

#include <gtest/gtest.h>

using LoadProtectionTest = DemoStageFixture;

// With 1035 at 10 % of the 5000 N cell the overload limit is 500 N and the release level 450 N; at
// 6000 mm/min the load rises 5 N per period, at 600 mm/min it falls 0.5 N.
TEST_F(LoadProtectionTest, OverloadLatchAllowsOnlyReverseUntilBelowReleaseLevel) {
    command(1035, 10);
    command(1005, 0, 6000);
    ASSERT_GT(runUntilStatusChanges(200), 0);
    EXPECT_EQ(sample().m_s, 0x8000);
    EXPECT_FLOAT_EQ(record().m_load, 500);
    EXPECT_EQ(record().m_upAllowed, 0);
    EXPECT_EQ(record().m_downAllowed, 1);

    command(1005, 0, 6000);
    runPeriods(5);
    EXPECT_FLOAT_EQ(record().m_load, 500) << "the latch lets the stage pull no further";

    command(1005, 1, 600);
    runPeriods(100);
    EXPECT_FLOAT_EQ(record().m_load, 450);
    EXPECT_EQ(record().m_upAllowed, 0) << "450 N is not below the release level";
    // The comparison is strict: 100 periods of 0.5 N end exactly on 450 N, and one more is needed
    // to release.
    runPeriods(1);
    EXPECT_FLOAT_EQ(record().m_load, 449.5f);
    EXPECT_EQ(record().m_upAllowed, 1);
    EXPECT_EQ(record().m_downAllowed, 1);
    EXPECT_EQ(sample().m_s, 0x8000) << "the bit stays until a command clears it";
}

TEST_F(LoadProtectionTest, ProtectionOffClearsTheLatchUntilSwitchedOnAgain) {
    command(1035, 10);
    command(1005, 0, 6000);
    ASSERT_GT(runUntilStatusChanges(200), 0);
    EXPECT_TRUE(stage().protection().state().m_overloadLatch);

    command(1052, 0);
    EXPECT_FALSE(stage().protection().state().m_overloadLatch);
    EXPECT_EQ(record().m_upAllowed, 1);
    command(1001);
    command(1005, 0, 6000);
    runPeriods(10);
    EXPECT_FLOAT_EQ(record().m_load, 550);
    EXPECT_EQ(sample().m_s, 0) << "no protection while it is off";

    command(1052, 1);
    // The upward move is still running at 550 N. The period first adds its 5 N and then checks the
    // load, so the latch closes at 555 N.
    runPeriods(1);
    EXPECT_EQ(sample().m_s, 0x8000);
    EXPECT_FLOAT_EQ(record().m_load, 555);
    EXPECT_EQ(record().m_upAllowed, 0);
}

TEST_F(LoadProtectionTest, RecordThresholdLatchesWithoutABit) {
    command(1035, 150); // out of range: 100 %, limit 5000 N, record threshold 5750 N
    record().m_load = 5800;
    runPeriods(1);
    // A reference to the live state, so the checks after the second period see the new latch
    // values.
    const LoadProtectionState& state = stage().protection().state();
    EXPECT_TRUE(state.m_recordLatch);
    EXPECT_TRUE(state.m_overloadLatch);
    EXPECT_EQ(sample().m_s, 0x8000) << "only the overload sets a bit";
    record().m_load = 4400;
    runPeriods(1);
    EXPECT_FALSE(state.m_recordLatch);
    EXPECT_FALSE(state.m_overloadLatch);
}

TEST_F(LoadProtectionTest, FrameCapacityLatchesAndReleasesBelowIt) {
    command(1039, 300);
    command(1005, 0, 6000);
    ASSERT_GT(runUntilStatusChanges(200), 0);
    EXPECT_EQ(sample().m_s, 0x8);
    EXPECT_FLOAT_EQ(record().m_load, 300);
    EXPECT_EQ(record().m_upAllowed, 0);
    command(1005, 1, 600);
    // One step down to 299.5 N is enough: this latch has no margin, unlike the overload latch.
    runPeriods(1);
    EXPECT_EQ(record().m_upAllowed, 1);
}

TEST_F(LoadProtectionTest, MaxLoadCellPercentSetsLimitAndRelease) {
    struct Case {
        float m_percent;
        float m_limit;
        float m_release;
    };
    // The release level is 90 % of the limit, so 50 % gives 2500 N and 2250 N. Values outside 0 to
    // 100 count as 100. Zero is its own case: the limit is 101 % of the cell, but the release
    // level stays at 4500 N.
    const Case cases[] = {
        {100, 5000, 4500}, {50, 2500, 2250}, {150, 5000, 4500}, {-5, 5000, 4500}, {0, 5050, 4500},
    };
    for (const Case& c : cases) {
        command(1035, c.m_percent);
        EXPECT_FLOAT_EQ(stage().protection().overloadLimit(), c.m_limit) << c.m_percent;
        EXPECT_FLOAT_EQ(stage().protection().releaseLevel(), c.m_release) << c.m_percent;
    }
    EXPECT_FLOAT_EQ(stage().protection().recordThreshold(), 5750);
}
