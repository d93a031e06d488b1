#include "SharedMemorySegment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using Vantrel::Platform::SharedMemorySegment;

TEST(SharedMemorySegment, TwoOpenersShareOneBlock) {
    SharedMemorySegment::remove("TestShared");
    SharedMemorySegment first;
    ASSERT_TRUE(first.createOrOpen("TestShared", 4096));
    EXPECT_EQ(static_cast<unsigned char*>(first.data())[100], 0) << "a new segment is zero-filled";
    std::memcpy(first.data(), "hello", 6);

    SharedMemorySegment second;
    ASSERT_TRUE(second.openExisting("TestShared", 4096));
    EXPECT_STREQ(static_cast<const char*>(second.data()), "hello");
    SharedMemorySegment larger;
    EXPECT_FALSE(larger.openExisting("TestShared", 8192)) << "smaller than asked for";

    struct stat info {};
    ASSERT_EQ(::stat(("/dev/shm" + SharedMemorySegment::systemName("TestShared")).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(SharedMemorySegment::remove("TestShared"));
    SharedMemorySegment after;
    EXPECT_FALSE(after.openExisting("TestShared", 16));
    EXPECT_STREQ(static_cast<const char*>(first.data()), "hello") << "mappings outlive the name";
}

TEST(SharedMemorySegment, OpeningAMissingSegmentCreatesNothing) {
    SharedMemorySegment segment;
    EXPECT_FALSE(segment.openExisting("TestNeverMade", 16));
    EXPECT_FALSE(segment.isOpen());
    EXPECT_FALSE(SharedMemorySegment::remove("TestNeverMade"));
}

TEST(SharedMemorySegment, NamesHoldTheUserAndTheRuntimeFolder) {
    const std::string name = SharedMemorySegment::systemName("X");
    EXPECT_EQ(name.rfind("/vantrel-" + std::to_string(::getuid()) + "-", 0), 0u) << name;
    EXPECT_TRUE(SharedMemorySegment::systemName("a/b").empty());

    const std::string previous = std::getenv("VANTREL_RUNTIME_DIR");
    ::setenv("VANTREL_RUNTIME_DIR", (previous + "-other").c_str(), 1);
    const std::string other = SharedMemorySegment::systemName("X");
    ::setenv("VANTREL_RUNTIME_DIR", previous.c_str(), 1);
    ::rmdir((previous + "-other").c_str());
    EXPECT_NE(other, name) << "another runtime folder, another segment";
}
