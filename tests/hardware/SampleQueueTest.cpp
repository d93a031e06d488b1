#include "SampleQueue.h"
#include "HardwareTestSupport.h"
#include "NamedMutex.h"
#include "QueuedSampleCount.h"
#include "SampleMaker.h"

#include <gtest/gtest.h>

#include <deque>
#include <future>
#include <vector>

namespace {

using SampleQueueTest = TempDataFolder;

// The queue's lock held by another thread for the length of the scope.
class LockHeldElsewhere {
public:
    explicit LockHeldElsewhere(SampleQueue& queue) {
        std::promise<void> held;
        m_holder = std::async(std::launch::async, [&queue, &held, this] {
            ASSERT_TRUE(queue.lock().lock(1000));
            held.set_value();
            m_release.get_future().wait();
            queue.lock().unlock();
        });
        held.get_future().wait();
    }
    ~LockHeldElsewhere() {
        m_release.set_value();
        m_holder.get();
    }

private:
    std::promise<void> m_release;
    std::future<void> m_holder;
};

// The count a reader compares to tell that nothing came: it grows with each sample queued, not with a
// drain, and not with a sample refused for want of the lock.
TEST_F(SampleQueueTest, QueuedCountGrowsOnlyWithQueuedSamples) {
    SampleQueue queue("SampleQueueTestSamples", 0);
    const std::uint64_t before = SamplesQueuedSoFar();
    ASSERT_TRUE(queue.append(MakeSample()));
    ASSERT_TRUE(queue.append(MakeSample()));
    std::deque<StreamMessagePtr> batch;
    ASSERT_TRUE(queue.takeAll(batch));
    EXPECT_EQ(batch.size(), 2u);
    EXPECT_EQ(SamplesQueuedSoFar() - before, 2u);

    {
        const LockHeldElsewhere elsewhere(queue);
        EXPECT_FALSE(queue.append(MakeSample()));
    }
    EXPECT_EQ(SamplesQueuedSoFar() - before, 2u);
    ASSERT_TRUE(queue.append(MakeSample()));
    EXPECT_EQ(SamplesQueuedSoFar() - before, 3u);
}

// A pipe turn's batch goes in whole and in order behind what was queued, or, when the lock is held
// elsewhere, not at all and is left to its producer.
TEST_F(SampleQueueTest, ABatchIsQueuedWholeInOrderOrLeftWithItsProducer) {
    SampleQueue queue("SampleQueueTestBatch", 0);
    const auto sampleAt = [](std::int32_t ts) {
        StreamMessagePtr sample = MakeSample();
        sample->m_ts = ts;
        return sample;
    };
    ASSERT_TRUE(queue.append(sampleAt(1)));
    std::vector<StreamMessagePtr> turn = {sampleAt(2), sampleAt(3)};
    ASSERT_TRUE(queue.appendAll(turn));
    EXPECT_TRUE(turn.empty());

    {
        const LockHeldElsewhere elsewhere(queue);
        turn = {sampleAt(4)};
        EXPECT_FALSE(queue.appendAll(turn));
        EXPECT_EQ(turn.size(), 1u);
    }

    std::deque<StreamMessagePtr> batch;
    ASSERT_TRUE(queue.takeAll(batch));
    std::vector<std::int32_t> order;
    for (const StreamMessagePtr& sample : batch)
        order.push_back(sample->m_ts);
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 3}));
}

} // namespace
