#include "HardwareTestSupport.h"
#include "NamedMutex.h"
#include "QueuedSampleCount.h"
#include "SampleQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <future>

namespace {

using SampleQueueTest = TempDataFolder;

// The count a reader compares to tell that nothing came: it grows with each sample queued, not with a
// drain, and not with a sample refused for want of the lock.
TEST_F(SampleQueueTest, QueuedCountGrowsOnlyWithQueuedSamples) {
    SampleQueue queue("SampleQueueTestSamples", 0);
    const std::uint64_t before = SamplesQueuedSoFar();
    ASSERT_TRUE(queue.append(StreamMessagePtr(new StreamMessage())));
    ASSERT_TRUE(queue.append(StreamMessagePtr(new StreamMessage())));
    std::deque<StreamMessagePtr> batch;
    ASSERT_TRUE(queue.takeAll(batch));
    EXPECT_EQ(batch.size(), 2u);
    EXPECT_EQ(SamplesQueuedSoFar() - before, 2u);

    std::promise<void> held;
    std::promise<void> release;
    std::future<void> holder = std::async(std::launch::async, [&] {
        ASSERT_TRUE(queue.lock().lock(1000));
        held.set_value();
        release.get_future().wait();
        queue.lock().unlock();
    });
    held.get_future().wait();
    EXPECT_FALSE(queue.append(StreamMessagePtr(new StreamMessage())));
    release.set_value();
    holder.get();
    EXPECT_EQ(SamplesQueuedSoFar() - before, 2u);
    ASSERT_TRUE(queue.append(StreamMessagePtr(new StreamMessage())));
    EXPECT_EQ(SamplesQueuedSoFar() - before, 3u);
}

} // namespace
