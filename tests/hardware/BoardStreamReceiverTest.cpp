/*
 * Feeds axis records to a stream receiver and checks the samples that arrive in its queue and the
 * lines it logs. Each push turns one record into one sample, with a velocity worked out from the
 * record before it, so the order of pushes matters. Time comes from the record for the velocity
 * and from the set ticks for the limit on log lines. When the queue's lock cannot be had, the
 * sample is lost and the push answers false.
 */
#include "BoardStreamReceiver.h"
#include "HardwareTestSupport.h"
#include "MonotonicClock.h"
#include "NamedMutex.h"

#include <gtest/gtest.h>

#include <deque>
#include <future>
#include <thread>

namespace {

// Time moves only when a test changes m_now, so the once-a-second limit can be tried without
// waiting.
class SetTicks : public Vantrel::Platform::TickSource {
public:
    std::uint32_t milliseconds() const override { return m_now; }
    std::uint32_t m_now = 5000;
};

AxisStreamRecord Record(std::int32_t step, std::int32_t timeMs, float position, std::uint16_t status = 0) {
    AxisStreamRecord record{};
    record.stepNumber = step;
    record.controllerTimeMs = timeMs;
    record.positionRaw = position;
    record.status = status;
    return record;
}

// A receiver over a queue of the test's own, on set ticks, with the hardware log kept.
class BoardStreamReceiverTest : public TempDataFolder {
protected:
    // The extensometer setting is cached outside the fixture, so it is forgotten before and after
    // each test.
    void SetUp() override {
        TempDataFolder::SetUp();
        ForgetTtlExtensometerSetting();
    }
    void TearDown() override {
        ForgetTtlExtensometerSetting();
        TempDataFolder::TearDown();
    }

    // Pushes the record and takes the one sample it queued.
    StreamMessage push(const AxisStreamRecord& record) {
        EXPECT_TRUE(m_receiver.push(record));
        std::deque<StreamMessagePtr> batch;
        EXPECT_TRUE(m_queue.takeAll(batch));
        EXPECT_EQ(batch.size(), 1u);
        // EXPECT lets the test run on after a failure, so an empty batch must not reach back().
        return batch.empty() ? StreamMessage() : *batch.back();
    }

    // The log, the ticks and the queue are declared before what uses them and so are destroyed
    // after it.
    RecordingHardwareLog m_log;
    ZendalInstanceSeam<HardwareLog>::Scoped m_useLog{&m_log};
    SetTicks m_ticks;
    SampleQueue m_queue{"BoardStreamTestSamples", 0};
    BoardStreamReceiver m_receiver{m_queue, m_ticks, 0};
};

} // namespace

// Velocities are in mm/min: 10 mm in 1000 ms is 600, and 0.01 mm in 50 ms is 12. A repeated time
// leaves no interval to divide by, so the last velocity is given again, but the position still
// counts: the next step runs from 10.020 to 10.030 in a second, 0.6, which step 0 turns into 0.
TEST_F(BoardStreamReceiverTest, VelocityFollowsTheControllersClockAndStandsStillAtStep0) {
    struct Step {
        std::int32_t step;
        std::int32_t timeMs;
        float position;
        float velocity;
    };
    const Step steps[] = {
        {3, 0, 0.0f, 0.0f},        // the first record against time 0 and position 0
        {3, 1000, 10.000f, 600.0f}, // 10 mm in a second
        {3, 1050, 10.010f, 12.0f},  // 0.01 mm in 50 ms
        {3, 1050, 10.020f, 12.0f},  // the same time repeats the velocity
        {0, 2050, 10.030f, 0.0f},   // 0.6 mm/min at step 0 is no motion
        {0, 2050, 10.030f, 0.0f},   // and the repeated velocity is the zeroed one
        {0, 3050, 10.01333f, -1.0f}, // -1.0 stays
        {3, -2147483648, 10.01333f, 0.0f}, // across the wrap of the controller's clock
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.timeMs);
        EXPECT_NEAR(push(Record(step.step, step.timeMs, step.position)).m_v, step.velocity, 0.01);
    }
}

TEST_F(BoardStreamReceiverTest, FieldsStatusLinesAndTheSecondExtensometerOrTheMass) {
    for (const bool ttl : {false, true}) {
        writeDataFile("Settings/Vantrel.ini", ttl ? "[Hardware]\nTTLExtEnable=1\n" : "");
        // The setting has to be forgotten after the file is written, or the second round would
        // still use the first one's value and report the mass.
        ForgetTtlExtensometerSetting();
        AxisStreamRecord record = Record(4, 100, 1.5f, 0x00C0);
        record.forceRaw = 12.0f;
        record.force = 11.0f;
        record.position = 1.25f;
        record.ioWord = 0x55;
        record.extensometer1 = 0.5f;
        record.extensometer2 = 0.75f;
        record.balanceMass = 120.0f;
        record.extensometer2Valid = 1;
        const StreamMessage sample = push(record);
        EXPECT_EQ(sample.m_mv, 2);
        EXPECT_EQ(sample.m_sn, 4);
        EXPECT_EQ(sample.m_ts, 100);
        EXPECT_EQ(sample.m_wl, 12.0f);
        EXPECT_EQ(sample.m_l, 11.0f);
        EXPECT_EQ(sample.m_wd, 1.5f);
        EXPECT_EQ(sample.m_d, 1.25f);
        EXPECT_EQ(sample.m_i, 0x55);
        EXPECT_EQ(sample.m_e1, 0.5f);
        EXPECT_EQ(sample.m_e2, ttl ? 0.75f : 120.0f);
        EXPECT_EQ(sample.m_s, 0x00C0);
        EXPECT_EQ(sample.m_ex, 2);
        push(Record(4, 200, 1.5f, 0x00C0));
    }
    EXPECT_EQ(m_log.count("Status was 0000 now 00C0\n"), 1u);
    // Four records with status 00C0 have been pushed by now, but only the change from 0000 is
    // logged.
    EXPECT_EQ(m_log.count("Status was"), 1u);
    EXPECT_EQ(m_log.count("PushStreamPacket: Received stream message packet\n"), 1u) << "once a second";
    m_ticks.m_now += 1000;
    push(Record(4, 300, 1.5f, 0));
    EXPECT_EQ(m_log.count("PushStreamPacket: Received stream message packet\n"), 2u);
    EXPECT_EQ(m_log.count("Status was 00C0 now 0000\n"), 1u);
}

TEST_F(BoardStreamReceiverTest, ASampleWhoseLockIsNotHadIsDroppedAndLogged) {
    std::thread holder;
    // Another thread holds the queue's lock for the length of the push.
    std::promise<void> held;
    // One promise makes sure that the lock is held before the push, the other keeps it held until
    // the push has returned.
    std::promise<void> release;
    holder = std::thread([&] {
        Vantrel::Platform::NamedMutexHold hold(m_queue.lock(), 1000);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    // This is an EXPECT because leaving the test here would destroy a thread that has not been
    // joined, which ends the program.
    EXPECT_FALSE(m_receiver.push(Record(3, 50, 1.0f)));
    release.set_value();
    holder.join();
    EXPECT_EQ(m_log.count("PushStreamPacket: failed to acquire lock for stream message packet\n"), 1u);
    std::deque<StreamMessagePtr> batch;
    // The holder has finished, so the lock is free and takeAll succeeds; the empty batch shows
    // that the sample was dropped and not queued late.
    ASSERT_TRUE(m_queue.takeAll(batch));
    EXPECT_TRUE(batch.empty());
}
