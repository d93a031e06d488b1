/*
 * Tests how reading channel 0 drains the sample queue. Queued samples go to the engine's intake in
 * order, the newest good one fills the cached readings, and reads with nothing queued answer from
 * that cache. A table test covers the conversion to whole thousandths. The last test has a second
 * thread hold the queue's lock, so the drain must fall back on the cache and leave the queue for a
 * later read.
 */
#include "HardwareTestSupport.h"
#include "NamedMutex.h"
#include "StreamedHardware.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <limits>
#include <thread>

namespace {

using SampleDrainTest = HardwareFixture;

TEST_F(SampleDrainTest, TheIntakeGetsEverySampleOldestFirstAndTheReadoutKeepsTheNewest) {
    EXPECT_EQ(m_hardware->readChannel(0), 0) << "nothing arrived yet";
    EXPECT_TRUE(m_engine.m_received.empty()) << "an empty queue calls no intake";

    // Its fields get values that differ from each other, so each accessor checked below shows
    // which field it reads.
    StreamMessagePtr third = Sample(3.5f, 3);
    third->m_d = 2.25f;
    third->m_wd = 7.5f;
    third->m_v = 60.0f;
    third->m_i = 0xF00;
    third->m_e1 = 0.125f;
    third->m_ex = 2;
    queue(Sample(1.0f, 1));
    queue(Sample(2.0f, 2));
    queue(third);
    // Only the newest load, 3.5, shows as 3500 thousandths, although all three samples reach the
    // intake.
    EXPECT_EQ(m_hardware->readChannel(0), 3500);
    ASSERT_EQ(m_engine.m_received.size(), 3u);
    for (std::size_t index = 0; index < 3; ++index)
        EXPECT_EQ(m_engine.m_received[index].m_sn, static_cast<std::int32_t>(index + 1));
    EXPECT_DOUBLE_EQ(m_hardware->rawLoad(), 1003.5);
    EXPECT_DOUBLE_EQ(m_hardware->distance(), 2.25);
    EXPECT_DOUBLE_EQ(m_hardware->rawPosition(), 7.5);
    EXPECT_DOUBLE_EQ(m_hardware->velocity(), 60.0);
    EXPECT_EQ(m_hardware->ioWord(), 0xF00);
    EXPECT_TRUE(m_hardware->isExtensometerActive());
    EXPECT_EQ(m_hardware->readChannel(1), 2250);
    EXPECT_EQ(m_hardware->readChannel(2), 125) << "extensometer 1 without the TTL extensometer";
    EXPECT_EQ(m_hardware->readChannel(3), 0);

    // Emptied so that the next check can tell whether a read without new samples calls the intake
    // again.
    m_engine.m_received.clear();
    EXPECT_EQ(m_hardware->readChannel(0), 3500) << "the cached load";
    EXPECT_TRUE(m_engine.m_received.empty());

    // An error or pause: the intake still gets the sample, the loads keep their last good values.
    queue(Sample(14.0f, 4, 0x2000));
    // The load 14 would read 14000, so 3500 shows that it was passed over.
    EXPECT_EQ(m_hardware->readChannel(0), 3500);
    ASSERT_EQ(m_engine.m_received.size(), 1u);
    EXPECT_FLOAT_EQ(m_engine.m_received[0].m_l, 14.0f);
    EXPECT_DOUBLE_EQ(m_hardware->rawLoad(), 1003.5);
}

TEST(SampleThousandthsTest, LoadsBecomeThousandthsTruncatedTowardZero) {
    // The product is cut and not rounded: 12.3456 gives 12345.6 and then 12345. NaN becomes 0 and
    // values out of range stop at the 32-bit limits, where a plain cast would be undefined.
    struct Case {
        double value;
        std::int32_t thousandths;
    } const cases[] = {
        {static_cast<double>(12.3456f), 12345},
        {static_cast<double>(-0.0009f), 0},
        {-12.3456, -12345},
        {0.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e20, std::numeric_limits<std::int32_t>::max()},
        {-1e20, std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& row : cases)
        EXPECT_EQ(StreamedHardware::thousandths(row.value), row.thousandths) << row.value;
}

// Another thread holds the lock until told to let go.
class LockHolder {
public:
    // Returns only once the thread has set m_held, so the lock is already taken when the caller
    // goes on. Taking and releasing both happen on that thread.
    explicit LockHolder(Vantrel::Platform::NamedMutex& lock)
        : m_thread([this, &lock] {
              lock.lock(60000);
              std::unique_lock<std::mutex> hold(m_state);
              m_held = true;
              m_changed.notify_all();
              // Waiting gives up m_state, which lets the constructor see m_held and later lets the
              // destructor set m_release.
              m_changed.wait(hold, [this] { return m_release; });
              lock.unlock();
          }) {
        std::unique_lock<std::mutex> hold(m_state);
        m_changed.wait(hold, [this] { return m_held; });
    }
    // The flag is set under m_state so the wake-up cannot fall between the thread's check and its
    // wait. The join means the lock has been let go when the scope ends.
    ~LockHolder() {
        {
            const std::lock_guard<std::mutex> hold(m_state);
            m_release = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_state;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_release = false;
    // Declared last, because the thread starts in the initializer list and uses the members above
    // at once.
    std::thread m_thread;
};

TEST_F(SampleDrainTest, WhileTheLockIsHeldElsewhereTheDrainAnswersTheCacheAndKeepsTheQueue) {
    queue(Sample(1.0f, 1));
    EXPECT_EQ(m_hardware->readChannel(0), 1000);
    // Queued before the lock is taken elsewhere, since an append during that time is refused.
    queue(Sample(2.0f, 2));
    m_engine.m_received.clear();
    {
        const LockHolder holder(m_queue->lock());
        EXPECT_FALSE(m_queue->append(Sample(9.0f, 9))) << "a producer gives up";
        EXPECT_EQ(m_hardware->readChannel(0), 1000);
        EXPECT_TRUE(m_engine.m_received.empty());
    }
    EXPECT_EQ(m_hardware->readChannel(0), 2000) << "the next frame drains";
    // Only sample 2 arrives: it outlasted the blocked read, and the refused sample 9 never entered
    // the queue.
    ASSERT_EQ(m_engine.m_received.size(), 1u);
    EXPECT_EQ(m_engine.m_received[0].m_sn, 2);
}

} // namespace
