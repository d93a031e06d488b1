/*
 * Checks named shared memory that is backed by files in a folder private to the user. One object
 * creates a segment, others open it by name, and removing the name leaves existing mappings
 * usable. The last test plants entries with the wrong mode, type or owner, which an opener must
 * refuse and a creator must replace.
 */
#include "SharedMemorySegment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using Vantrel::Platform::SharedMemorySegment;

TEST(SharedMemorySegment, TwoOpenersShareOneBlock) {
    // Clears what an earlier run may have left, since the check for zero bytes needs a new
    // segment. The result is ignored because there may be nothing to remove.
    SharedMemorySegment::remove("TestShared");
    SharedMemorySegment first;
    ASSERT_TRUE(first.createOrOpen("TestShared", 4096));
    EXPECT_EQ(static_cast<unsigned char*>(first.data())[100], 0) << "a new segment is zero-filled";
    // Six bytes include the terminating zero, which the string comparisons below need.
    std::memcpy(first.data(), "hello", 6);

    SharedMemorySegment second;
    ASSERT_TRUE(second.openExisting("TestShared", 4096));
    EXPECT_STREQ(static_cast<const char*>(second.data()), "hello");
    SharedMemorySegment larger;
    // The segment has 4096 bytes. Opening must not grow it, and touching mapped pages beyond the
    // end of a file would raise SIGBUS.
    EXPECT_FALSE(larger.openExisting("TestShared", 8192)) << "smaller than asked for";

    struct stat info {};
    ASSERT_EQ(::stat(SharedMemorySegment::filePath("TestShared").c_str(), &info), 0);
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

TEST(SharedMemorySegment, SegmentsLiveInThePrivateRuntimeFolder) {
    const std::string previous = std::getenv("VANTREL_RUNTIME_DIR");
    const std::string name = SharedMemorySegment::filePath("X");
    EXPECT_EQ(name, previous + "/shm/X");
    struct stat folder {};
    // No segment is opened in this test, so the folder must exist once filePath has answered.
    ASSERT_EQ(::stat((previous + "/shm").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    for (const char* unsafe : {"a/b", "..", ""})
        EXPECT_TRUE(SharedMemorySegment::filePath(unsafe).empty()) << unsafe;
}

// Segments that are not this user's alone: a creator replaces them, an opener leaves them alone.
TEST(SharedMemorySegment, ASegmentNotOursAloneIsNeverUsedAndACreatorReplacesIt) {
    struct Case {
        const char* name;
        // Returns nothing because the ASSERT macros leave the function with a plain return.
        std::function<void(const std::string&)> plant;
    };
    const Case cases[] = {
        {"open to others",
         [](const std::string& path) {
             const int fd = ::open(path.c_str(), O_CREAT | O_RDWR, 0600);
             ASSERT_GE(fd, 0);
             // Large enough for the 16 bytes the opener asks for, so a refusal comes from the
             // permissions and not from the size.
             ASSERT_EQ(::ftruncate(fd, 4096), 0);
             ::fchmod(fd, 0666);
             ::close(fd);
         }},
        {"a link", [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
        {"another user's",
         [](const std::string& path) {
             const int fd = ::open(path.c_str(), O_CREAT | O_RDWR, 0600);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::ftruncate(fd, 4096), 0);
             ::close(fd);
             // Only root can give a file away; others fake it by the mode.
             if (::chown(path.c_str(), ::getuid() + 1, ::getgid()) != 0)
                 ::chmod(path.c_str(), 0640);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedMemorySegment::remove("TestForeign");
        const std::string path = SharedMemorySegment::filePath("TestForeign");
        c.plant(path);
        SharedMemorySegment opener;
        EXPECT_FALSE(opener.openExisting("TestForeign", 16));
        SharedMemorySegment creator;
        ASSERT_TRUE(creator.createOrOpen("TestForeign", 4096));
        struct stat info {};
        // Uses lstat to look at the entry itself; stat would follow a link that was left in place
        // and describe its target.
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_uid, ::getuid());
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // The opener that was refused before tries again, so the refusal was about the old entry
        // and left the object usable.
        EXPECT_TRUE(opener.openExisting("TestForeign", 4096)) << "the fresh one is ours";
        EXPECT_TRUE(SharedMemorySegment::remove("TestForeign"));
    }
}
