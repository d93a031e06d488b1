/*
 * Checks that commands leave CommandQueue in arrival order as copies, and that a 1004 throws out
 * whatever waits before it. Further tests hold the queue's named lock from a second thread to make
 * calls fail, and end waits from other threads.
 */
#include "CommandQueue.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Vantrel::Platform::NamedMutex;

namespace {

using CommandQueueTest = TempDataFolder;

// Empties the queue as it reads. An empty answer ends the loop, and a taken lock gives that same
// answer, so call this only while no other thread holds the lock.
std::vector<std::int32_t> DrainCodes(CommandQueue& queue) {
    std::vector<std::int32_t> codes;
    while (const std::optional<ControllerCommand> command = queue.takeOldest())
        codes.push_back(command->m_code);
    return codes;
}

} // namespace

TEST_F(CommandQueueTest, KeepsCopiesInArrivalOrderAndAStopNowDiscardsWhatWaits) {
    CommandQueue queue;
    EXPECT_TRUE(queue.looksEmpty());
    EXPECT_FALSE(queue.takeOldest());
    ControllerCommand move = ControllerCommand::make(1005, 1, 60);
    queue.append(move);
    move.m_data2 = 99; // the queue holds its own copy
    queue.append(ControllerCommand::make(1023, 4));
    const std::optional<ControllerCommand> first = queue.takeOldest();
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, ControllerCommand::make(1005, 1, 60));

    // The 1023 still waits here. The first 1004 discards it and the 1024, the second discards the
    // first 1004 and the 1010, which leaves the last 1004 and the 1024 after it.
    queue.append(ControllerCommand::make(1024, 2));
    queue.append(ControllerCommand::make(1004));
    queue.append(ControllerCommand::make(1010, 50));
    queue.append(ControllerCommand::make(1004));
    queue.append(ControllerCommand::make(1024, 3));
    EXPECT_FALSE(queue.looksEmpty());
    EXPECT_EQ(DrainCodes(queue), (std::vector<std::int32_t>{1004, 1024}));
    EXPECT_TRUE(queue.looksEmpty());
}

TEST_F(CommandQueueTest, ACommandIsDroppedWhenTheLockStaysTaken) {
    CommandQueue queue(50);
    queue.append(ControllerCommand::make(1023, 1));
    NamedMutex other(CommandQueue::kLockName);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        ASSERT_TRUE(other.lock(5000));
        held = true;
        while (!release)
            std::this_thread::yield();
        other.unlock();
    });
    // Without this handshake the append could run before the lock is taken and succeed.
    while (!held)
        std::this_thread::yield();
    EXPECT_FALSE(queue.append(ControllerCommand::make(1024, 2)));
    EXPECT_FALSE(queue.takeOldest()) << "the stream thread tries again next turn";
    release = true;
    holder.join();
    EXPECT_EQ(DrainCodes(queue), (std::vector<std::int32_t>{1023}));
}

TEST_F(CommandQueueTest, AWaitEndsWhenACommandArrivesOrOnWake) {
    CommandQueue queue;
    // The append may come before or after the wait begins, and the wait must end in both cases.
    std::thread sender([&] { queue.append(ControllerCommand::make(1032)); });
    queue.waitForCommand(std::chrono::minutes(5));
    sender.join();
    EXPECT_FALSE(queue.looksEmpty());
    queue.waitForCommand(std::chrono::minutes(5)); // one waits: returns at once
    ASSERT_TRUE(queue.takeOldest());

    std::thread waker([&] { queue.wake(); });
    queue.waitForCommand(std::chrono::minutes(5));
    waker.join();
    EXPECT_TRUE(queue.looksEmpty());
}
