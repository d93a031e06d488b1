/*
 * Checks a recursive mutex shared by name between handles, threads and processes. Ownership
 * belongs to the thread, not to the handle, so contention is tried from a second thread or a
 * forked child. Pipes, joins and waitpid fix the order of steps where a test depends on who holds
 * the mutex.
 */
#include "NamedMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Vantrel::Platform::NamedMutex;

TEST(NamedMutex, TheOwnerTakesItAgainOthersWaitAndTimeOut) {
    NamedMutex mutex("TestRecursive");
    ASSERT_TRUE(mutex.isValid());
    ASSERT_TRUE(mutex.lock(0));
    EXPECT_TRUE(mutex.lock(0)) << "recursive for the owning thread";
    NamedMutex secondHandle("TestRecursive");
    EXPECT_TRUE(secondHandle.lock(0)) << "through another handle too";
    // Three holds are now two. The unlock further down leaves one, so another thread is still kept
    // out, and the last unlock frees the mutex.
    secondHandle.unlock();

    // Both start as true, the opposite of what is expected, so only a real failed lock can pass
    // the checks.
    bool tried = true;
    bool timed = true;
    std::thread([&] {
        NamedMutex other("TestRecursive");
        tried = other.lock(0);
        timed = other.lock(30);
    }).join();
    EXPECT_FALSE(tried);
    EXPECT_FALSE(timed);

    mutex.unlock();
    bool stillHeld = true;
    std::thread([&] { stillHeld = !NamedMutex("TestRecursive").tryLock(); }).join();
    EXPECT_TRUE(stillHeld) << "one unlock per lock";

    mutex.unlock();
    bool taken = false;
    std::thread([&] {
        NamedMutex other("TestRecursive");
        taken = other.lock(1000);
        if (taken)
            other.unlock();
    }).join();
    EXPECT_TRUE(taken);
}

TEST(NamedMutex, AnOwnerProcessThatDiedLeavesItAcquirable) {
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child closes its copy of the write end of release. While that stayed open, its read
    // would never see the end of the pipe and the child would not exit.
    if (child == 0) {
        ::close(release[1]);
        NamedMutex mutex("TestAbandoned");
        const char held = mutex.lock(1000) ? 'y' : 'n';
        (void)::write(ready[1], &held, 1);
        char ignored = 0;
        (void)::read(release[0], &ignored, 1);
        ::_exit(0); // ends while it owns the mutex
    }
    ::close(release[0]);
    char held = 0;
    // Waits until the child has reported its hold, so the failed lock below cannot come too early.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    NamedMutex mutex("TestAbandoned");
    EXPECT_FALSE(mutex.lock(0)) << "the other process owns it";
    ::close(release[1]);
    // Closing the last write end lets the child's read return, and the child exits without
    // unlocking. Waiting for it here makes sure the owner is gone before the next lock.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(mutex.lock(1000));
    mutex.unlock();
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(NamedMutex, NamesThatCouldLeaveTheLockFolderAreRefused) {
    for (const char* name : {"", "a/b", "..", "../x", "with space"}) {
        NamedMutex mutex(name);
        EXPECT_FALSE(mutex.isValid()) << name;
        EXPECT_FALSE(mutex.lock(0)) << name;
    }
}

// Two processes, started together, add to one counter in shared memory by a read, a pause and a write
// under the mutex; a lost update shows a hold that did not exclude the other process.
TEST(NamedMutex, ExcludesAnotherProcess) {
    constexpr int kRounds = 500;
    // Lives in an anonymous shared mapping made before the fork, so both processes see the same
    // memory. The counter is a plain long that only the mutex protects.
    struct Shared {
        std::atomic<int> started;
        long counter;
    };
    void* mapped = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* shared = new (mapped) Shared{};
    const auto addRounds = [shared] {
        NamedMutex mutex("TestTwoProcesses");
        shared->started.fetch_add(1);
        // Holds each process back until both have arrived, so that their rounds overlap.
        while (shared->started.load() < 2)
            std::this_thread::yield();
        int added = 0;
        for (int round = 0; round < kRounds; ++round) {
            // A round without the lock is skipped and not counted, so a timeout shows up in the
            // returned number.
            if (!mutex.lock(5000))
                continue;
            const long seen = shared->counter;
            ::usleep(20);
            shared->counter = seen + 1;
            ++added;
            mutex.unlock();
        }
        return added;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(addRounds() == kRounds ? 0 : 1);
    const int added = addRounds();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child had every hold";
    EXPECT_EQ(added, kRounds);
    // Two times 500 rounds give 1000; a single lost update would leave 999.
    EXPECT_EQ(shared->counter, 2L * kRounds);
    ::munmap(mapped, sizeof(Shared));
}
