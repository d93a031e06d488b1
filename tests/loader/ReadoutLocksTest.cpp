/*
 * Checks that the loader's set of named locks is refused while any one of its names is held, keeps
 * nothing after a refusal, and ignores the demonstration stage.
 */
#include "NamedMutex.h"
#include "ReadoutLocks.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using Vantrel::Loader::ReadoutLocks;
using Vantrel::Platform::NamedMutex;

namespace {

class ReadoutLocksTest : public TempDataFolder {
protected:
    // Whether a fresh set of locks can be taken on another thread (named mutexes are recursive per thread).
    static bool AcquireElsewhere() {
        return std::async(std::launch::async, [] {
                   ReadoutLocks locks;
                   return locks.acquire();
               }).get();
    }
};

} // namespace

TEST_F(ReadoutLocksTest, AnyReadoutProgramRunningRefusesAndLeavesNothingHeld) {
    for (const char* name : ReadoutLocks::kNames) {
        SCOPED_TRACE(name);
        NamedMutex running(name);
        ASSERT_TRUE(running.tryLock());
        // Constructed while the name is taken, yet acquire() succeeds later: the locks are taken
        // by the call.
        ReadoutLocks locks;
        EXPECT_FALSE(AcquireElsewhere());
        running.unlock();
        EXPECT_TRUE(locks.acquire()) << "the refusal kept none of the other locks";
        EXPECT_FALSE(AcquireElsewhere()) << "held while the loader runs";
        locks.release();
    }
}

TEST_F(ReadoutLocksTest, TheDemonstrationStageRunningDoesNotStopTheLoader) {
    std::filesystem::create_directories(runtimeDir());
    const std::string path = runtimeDir() + "/KvDemoStageRunning";
    const int stage = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(stage, 0);
    // A flock belongs to the open file, so another open of this path would conflict even within
    // this process. The test would therefore fail if the stage's name were among the loader's
    // locks.
    ASSERT_EQ(::flock(stage, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(AcquireElsewhere());
    ::close(stage);
}
