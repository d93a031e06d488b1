#include "StageRuntimeFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct RateCase {
    float m_rateArgument; // the argument of command 1010
    std::uint32_t m_durationMs;
    std::uint32_t m_maxStepMs; // turns come 1..max ms apart
    std::size_t m_samples;
};

class StreamLoopRateTest : public StageRuntimeFixture, public ::testing::WithParamInterface<RateCase> {};

} // namespace

// Counted over a whole run, so a rate whose period is not a whole number of ms neither drifts nor
// rounds; irregular turns change nothing while no period is missed entirely.
TEST_P(StreamLoopRateTest, SendsOneSamplePerPeriodWithoutDrift) {
    const RateCase& c = GetParam();
    queue(1010, c.m_rateArgument);
    m_loop->turn(m_clock.m_now); // runs the rate command
    m_sink.m_samples.clear();
    const std::uint32_t start = m_clock.m_now;
    std::mt19937 jitter(7);
    std::uniform_int_distribution<std::uint32_t> step(1, c.m_maxStepMs);
    const std::uint32_t end = start + c.m_durationMs;
    while (m_clock.m_now != end)
        turnAt(m_clock.m_now + std::min(step(jitter), end - m_clock.m_now));
    EXPECT_EQ(m_sink.m_samples.size(), c.m_samples);
    std::int32_t previous = static_cast<std::int32_t>(start);
    for (const StreamMessage& sample : m_sink.m_samples) {
        EXPECT_GT(sample.m_ts, previous) << "two samples in one tick, or out of order";
        previous = sample.m_ts;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, StreamLoopRateTest,
                         ::testing::Values(RateCase{20, 10020, 1, 200}, RateCase{20, 10020, 13, 200},
                                           RateCase{7, 10050, 1, 70}, RateCase{7, 10050, 29, 70},
                                           RateCase{1000, 3000, 1, 3000}, RateCase{3, 60100, 97, 180},
                                           RateCase{0, 5500, 1, 5}, RateCase{-20, 5500, 1, 5},
                                           RateCase{5000, 2000, 1, 2000}));

using StreamLoopTest = StageRuntimeFixture;

TEST_F(StreamLoopTest, AnswersTheTimeToTheNextPeriodSoTheThreadCanSleep) {
    const std::uint32_t start = m_clock.m_now;
    EXPECT_EQ(turnAt(start + 10), 40u);
    EXPECT_TRUE(m_sink.m_samples.empty());
    EXPECT_EQ(turnAt(start + 50), 50u);
    EXPECT_EQ(m_sink.m_samples.size(), 1u);
    queue(1010, 3); // a period of 333.3 ms from the last one
    EXPECT_EQ(turnAt(start + 60), 324u);
}

TEST_F(StreamLoopTest, ALatePeriodCatchesUpButAStallSendsNoBurst) {
    const std::uint32_t start = m_clock.m_now;
    turnAt(start + 50);
    turnAt(start + 120); // 20 ms late: the next one is due at 150 still
    EXPECT_EQ(turnAt(start + 150), 50u);
    EXPECT_EQ(m_sink.m_samples.size(), 3u);
    turnAt(start + 700); // ten periods missed: one sample, and the schedule starts again here
    EXPECT_EQ(m_sink.m_samples.size(), 4u);
    EXPECT_EQ(turnAt(start + 701), 49u);
    EXPECT_EQ(m_sink.m_samples.size(), 4u);
}

TEST_F(StreamLoopTest, RunsOneQueuedCommandPerTurnBeforeThePeriod) {
    queue(1023, 1);
    queue(1023, 2);
    queue(1023, 3);
    const std::uint32_t start = m_clock.m_now;
    turnAt(start + 50);
    turnAt(start + 100);
    turnAt(start + 101);
    turnAt(start + 150);
    ASSERT_EQ(m_sink.m_samples.size(), 3u);
    EXPECT_EQ(m_sink.m_samples[0].m_tn, 1);
    EXPECT_EQ(m_sink.m_samples[1].m_tn, 2);
    EXPECT_EQ(m_sink.m_samples[2].m_tn, 3);
    EXPECT_TRUE(queueOfCommands().looksEmpty());
}

TEST_F(StreamLoopTest, SampleCarriesTheRecordAtTheTickItIsSent) {
    queue(1023, 7);
    queue(1024, 3);
    queue(1005, 0, 120);
    runFor(1000);
    ASSERT_FALSE(m_sink.m_samples.empty());
    const StreamMessage& last = m_sink.m_samples.back();
    EXPECT_EQ(last.m_mv, 2);
    EXPECT_EQ(last.m_tn, 7);
    EXPECT_EQ(last.m_sn, 3);
    EXPECT_EQ(static_cast<std::uint32_t>(last.m_ts), m_clock.m_now);
    EXPECT_FLOAT_EQ(last.m_v, 120);
    // Twenty periods of 50 ms at 120 mm/min (the first one counts whole), 1 N/mm, no noise.
    EXPECT_NEAR(last.m_wd, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(last.m_d, last.m_wd);
    EXPECT_FLOAT_EQ(last.m_wl, last.m_wd);
    EXPECT_FLOAT_EQ(last.m_l, last.m_wl);
    EXPECT_EQ(last.m_i, 0x2F00) << "the lines 0x100 to 0x800 and the load cell present";
    EXPECT_EQ(last.m_s, 0);
    EXPECT_FLOAT_EQ(last.m_e1, 0);
    EXPECT_FLOAT_EQ(last.m_e2, 0);
    EXPECT_EQ(last.m_cc, 0);
    EXPECT_FLOAT_EQ(last.m_fd, 0);
    EXPECT_EQ(last.m_ex, 0);
}

TEST_F(StreamLoopTest, StopNowDiscardsTheWaitingMoveAndTheVelocityFallsToZero) {
    queue(1005, 1, 60);
    runFor(100);
    ASSERT_FLOAT_EQ(m_sink.m_samples.back().m_v, 60);
    queue(1023, 5);
    queue(1005, 0, 90); // still waiting when the stop arrives: discarded with the one before it
    queue(1004);
    queue(1024, 9); // behind the stop: runs
    runFor(100);
    EXPECT_FLOAT_EQ(m_sink.m_samples.back().m_v, 0);
    EXPECT_EQ(m_sink.m_samples.back().m_tn, 0);
    EXPECT_EQ(m_sink.m_samples.back().m_sn, 9);
}

TEST_F(StreamLoopTest, ThreadStreamsUntilStopped) {
    // On the real clock: only that samples come in order and stop() ends the thread, never how fast.
    const Vantrel::Platform::TickSource realClock;
    WaitingSink sink;
    StreamLoop loop(*m_controller, queueOfCommands(), sink, realClock);
    queue(1010, 1000);
    queue(1023, 4);
    loop.start();
    const std::vector<StreamMessage> samples = sink.waitFor(50);
    loop.stop();
    ASSERT_GE(samples.size(), 50u);
    EXPECT_EQ(samples.back().m_tn, 4);
    for (std::size_t index = 1; index < samples.size(); ++index)
        EXPECT_GE(samples[index].m_ts, samples[index - 1].m_ts);
}
