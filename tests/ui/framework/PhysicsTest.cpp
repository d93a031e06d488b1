/*
 * Checks how a finger stroke becomes a velocity and then a fling that moves a list row by row. A
 * test presses, moves and releases at chosen times, then calls step() once per frame and watches
 * the row. Time comes from a clock that the fixture installs and the test advances, so the results
 * don't depend on real time. Tuning values come from the INI file in a fresh data folder.
 */
#include "Physics.h"
#include "IniSettings.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "SmartCountedPtr.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class ClockOSMain : public NimbralOSMain {
public:
    std::uint32_t milliseconds() const override { return m_now; }
    std::uint32_t m_now = 0;
};

// A fresh data folder (so INI [Physics] starts missing) and a clock the test moves by hand.
class PhysicsTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        m_clock = SmartCountedPtr<ClockOSMain>(new ClockOSMain);
        m_clock->m_now = 50000;
        m_useClock = std::make_unique<OSMainAccess::Scoped>(m_clock);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the clock is uninstalled before the base class removes what it
        // set up.
        m_useClock.reset();
        TempDataFolder::TearDown();
    }

    void advance(std::uint32_t ms) { m_clock->m_now += ms; }

    // A stroke from the press point to the end point, the move made `ms` after the press, then released.
    void stroke(Physics& physics, int x0, int y0, int x1, int y1, std::uint32_t ms) {
        physics.press(x0, y0);
        // Time passes between press and move but not between move and release, so `ms` alone is
        // the divisor of the velocity.
        advance(ms);
        physics.move(x1, y1);
        physics.markReference();
        physics.release();
    }

    // Runs frames every `frameMs` until the fling ends (at most 100 frames); the position after each frame.
    std::vector<int> runFling(Physics& physics, int& position, int maximum, std::uint32_t frameMs = 100) {
        std::vector<int> positions;
        // The clock advances after the step because the first step is due at the moment of
        // release. The frame limit keeps a fling that never ends from hanging the test.
        for (int frame = 0; frame < 100 && physics.isFlinging(); ++frame) {
            physics.step(position, maximum, 1);
            positions.push_back(position);
            advance(frameMs);
        }
        return positions;
    }

    SmartCountedPtr<ClockOSMain> m_clock;
    std::unique_ptr<OSMainAccess::Scoped> m_useClock;
};

struct StrokeCase {
    const char* name;
    int x0, y0, x1, y1;
    std::uint32_t ms;
    double velocity;
    bool horizontal;
    bool flings;
};

// Velocity is the distance along the longer axis per second, without a sign: 300 pixels in 200 ms
// give 1500, and the 10 sideways pixels of FastHorizontal don't count. Exactly 750 already flings.
// No elapsed time gives 0 instead of a division by zero, and a move of 5 pixels counts as no
// movement. Equal distances come out as horizontal.
const StrokeCase kStrokes[] = {
    {"SlowVertical", 100, 300, 100, 200, 200, 500.0, false, false},
    {"FastVertical", 100, 400, 100, 100, 200, 1500.0, false, true},
    {"ExactlyMinimum", 100, 400, 100, 250, 200, 750.0, false, true},
    {"FastHorizontal", 400, 100, 100, 110, 200, 1500.0, true, true},
    {"SameTick", 100, 400, 100, 100, 0, 0.0, false, false},
    {"WithinFivePixels", 100, 100, 105, 95, 10, 0.0, true, false},
};

TEST_F(PhysicsTest, VelocityAndFlingFollowTheStroke) {
    for (const StrokeCase& c : kStrokes) {
        SCOPED_TRACE(c.name);
        Physics physics;
        stroke(physics, c.x0, c.y0, c.x1, c.y1, c.ms);
        EXPECT_DOUBLE_EQ(physics.velocity(), c.velocity);
        EXPECT_EQ(physics.isHorizontal(), c.horizontal);
        EXPECT_EQ(physics.isFlinging(), c.flings);
    }
}

TEST_F(PhysicsTest, FlingOf1500PixelsPerSecondMovesTwoThenOneRowsOnATenthSecondGrid) {
    Physics physics;
    stroke(physics, 100, 400, 100, 100, 200);
    ASSERT_TRUE(physics.isFlinging());
    const std::uint32_t start = m_clock->m_now;

    ASSERT_EQ(physics.stepTimes().size(), 15u);
    ASSERT_EQ(physics.verticalAmounts().size(), 15u);
    EXPECT_TRUE(physics.horizontalAmounts().empty());
    // The first amount matches velocity over minimum velocity, 1500 / 750 = 2, and each later one
    // is 0.8 of the one before.
    double amount = 2.0;
    for (std::size_t k = 0; k < 15; ++k) {
        EXPECT_EQ(physics.stepTimes()[k], start + 100 * k) << k;
        EXPECT_NEAR(physics.verticalAmounts()[k], amount, 1e-12) << k;
        amount *= 0.8;
    }

    int row = 10;
    // Each step moves by the whole part of its amount and carries no fraction over: 2.0, 1.6, 1.28
    // and 1.024 give 2, 1, 1, 1, and from 0.8192 on nothing moves. The sixteenth frame finds no
    // step left and ends the fling.
    const std::vector<int> rows = runFling(physics, row, 100);
    const std::vector<int> expected = {12, 13, 14, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
    EXPECT_EQ(rows, expected);
    EXPECT_FALSE(physics.isFlinging());
}

TEST_F(PhysicsTest, StepWaitsForItsTime) {
    Physics physics;
    stroke(physics, 100, 400, 100, 100, 200);
    int row = 10;
    physics.step(row, 100, 1);
    EXPECT_EQ(row, 12);
    // Frames between steps change nothing.
    for (int frame = 0; frame < 5; ++frame) {
        // Five times 19 is 95 ms, just short of the 100 ms at which the second step is due.
        advance(19);
        physics.step(row, 100, 1);
        EXPECT_EQ(row, 12);
    }
    advance(5);
    physics.step(row, 100, 1);
    EXPECT_EQ(row, 13);
}

TEST_F(PhysicsTest, FlingTowardTheTopStopsAtRowZero) {
    Physics physics;
    // The finger moves down: the list goes back toward its first row.
    stroke(physics, 100, 100, 100, 400, 200);
    ASSERT_TRUE(physics.isFlinging());
    EXPECT_LT(physics.verticalAmounts().front(), 0.0);
    // Row 1 less 2 would be -1, so the row stops at 0 and the fling ends early.
    int row = 1;
    physics.step(row, 100, 1);
    EXPECT_EQ(row, 0);
    EXPECT_FALSE(physics.isFlinging());
}

TEST_F(PhysicsTest, FlingTowardTheEndStopsAtTheMaximum) {
    Physics physics;
    stroke(physics, 100, 400, 100, 100, 200);
    int row = 99;
    physics.step(row, 100, 1);
    EXPECT_EQ(row, 100);
    EXPECT_FALSE(physics.isFlinging());
}

// The amounts are computed for a sideways stroke as well, but the first step() drops them and
// leaves the row alone.
TEST_F(PhysicsTest, HorizontalFlingStopsAtItsFirstStepWithoutMoving) {
    Physics physics;
    stroke(physics, 400, 100, 100, 110, 200);
    ASSERT_TRUE(physics.isFlinging());
    EXPECT_FALSE(physics.horizontalAmounts().empty());
    int row = 10;
    physics.step(row, 100, 1);
    EXPECT_EQ(row, 10);
    EXPECT_FALSE(physics.isFlinging());
    EXPECT_TRUE(physics.stepTimes().empty());
}

TEST_F(PhysicsTest, NewPressStopsTheFling) {
    Physics physics;
    stroke(physics, 100, 400, 100, 100, 200);
    ASSERT_TRUE(physics.isFlinging());
    physics.press(50, 50);
    EXPECT_FALSE(physics.isFlinging());
    EXPECT_TRUE(physics.stepTimes().empty());
}

TEST_F(PhysicsTest, TuningIsReadAgainAtEveryPress) {
    Physics physics;
    EXPECT_EQ(physics.minimumVelocity(), 750);
    WriteIniString(IniFileName, L"Physics", L"MinVelocityTicksPerSec", L"400");
    WriteIniString(IniFileName, L"Physics", L"DurationOfScrollingInTicks", L"1000");
    WriteIniString(IniFileName, L"Physics", L"DoScrollEveryTicks", L"250");
    WriteIniString(IniFileName, L"Physics", L"SlowDownFactor", L"0.5");
    // The file has changed, but without a new press the old value stays in force.
    EXPECT_EQ(physics.minimumVelocity(), 750);

    // 100 pixels in 200 ms: 500 per second, slow by default, fast against 400.
    stroke(physics, 100, 300, 100, 200, 200);
    EXPECT_EQ(physics.minimumVelocity(), 400);
    EXPECT_EQ(physics.duration(), 1000);
    EXPECT_EQ(physics.stepInterval(), 250);
    EXPECT_DOUBLE_EQ(physics.slowDownFactor(), 0.5);
    ASSERT_TRUE(physics.isFlinging());
    // 500 / 400 = 1.25, halved at each of 1000 / 250 = 4 steps. These fractions are exact in
    // binary, so they can be compared without a tolerance.
    const std::vector<double> expected = {1.25, 0.625, 0.3125, 0.15625};
    EXPECT_EQ(physics.verticalAmounts(), expected);
}

TEST_F(PhysicsTest, UnusableTuningNeverFlings) {
    struct Tuning {
        const wchar_t* minimum;
        const wchar_t* interval;
    };
    for (const Tuning& tuning : {Tuning{L"0", L"100"}, Tuning{L"-5", L"100"}, Tuning{L"750", L"0"}}) {
        WriteIniString(IniFileName, L"Physics", L"MinVelocityTicksPerSec", tuning.minimum);
        WriteIniString(IniFileName, L"Physics", L"DoScrollEveryTicks", tuning.interval);
        Physics physics;
        stroke(physics, 100, 400, 100, 100, 200);
        int row = 10;
        for (int frame = 0; frame < 3; ++frame) {
            physics.step(row, 100, 1);
            advance(100);
        }
        EXPECT_EQ(row, 10);
        EXPECT_FALSE(physics.isFlinging());
    }
}

TEST_F(PhysicsTest, StepTimesSurviveTheClockWrap) {
    // This is 256 ms before the 32-bit clock wraps. The release comes 56 ms before the wrap and
    // the second step is due at 44 after it, so a plain comparison of the two times would take
    // that step as due at once.
    m_clock->m_now = 0xFFFFFF00u;
    Physics physics;
    stroke(physics, 100, 400, 100, 100, 200);
    ASSERT_TRUE(physics.isFlinging());
    int row = 10;
    const std::vector<int> rows = runFling(physics, row, 100);
    EXPECT_EQ(rows.front(), 12);
    EXPECT_EQ(row, 15);
}

} // namespace
