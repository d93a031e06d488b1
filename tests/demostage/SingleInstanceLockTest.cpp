/*
 * Checks that one SingleInstanceLock at a time can be held through a file in the runtime folder,
 * and that an unusable name or folder gives kFailed, not kAlreadyRunning.
 */
#include "SingleInstanceLock.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using SingleInstanceLockTest = TempDataFolder;
using Result = SingleInstanceLock::Result;

TEST_F(SingleInstanceLockTest, OnlyOneHolderUntilItLetsGo) {
    SingleInstanceLock first;
    ASSERT_EQ(first.acquire(), Result::kAcquired);
    EXPECT_TRUE(first.held());
    const std::string path = runtimeDir() + "/KvDemoStageRunning";
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode, leaving read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    SingleInstanceLock second;
    EXPECT_EQ(second.acquire(), Result::kAlreadyRunning);
    EXPECT_FALSE(second.held());
    first.release();
    // A refused lock object stays usable: it can try again once the holder has let go.
    EXPECT_EQ(second.acquire(), Result::kAcquired);
}

TEST_F(SingleInstanceLockTest, UnusableNamesAndFoldersFail) {
    SingleInstanceLock lock;
    for (const char* name : {"", ".", "..", "a/b"})
        EXPECT_EQ(lock.acquire(name), Result::kFailed) << name;
    ::setenv("VANTREL_RUNTIME_DIR", "/proc/no-such-folder", 1);
    EXPECT_EQ(lock.acquire(), Result::kFailed);
    ::setenv("VANTREL_RUNTIME_DIR", runtimeDir().c_str(), 1);
}
