/*
 * Checks a reader that returns 0 or an errno value and fills the caller's string. One table covers
 * good files, the size limit and paths that are not regular files.
 */
#include "ReadWholeFile.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

using Vantrel::Platform::ReadWholeFile;

namespace {

class ReadWholeFileTest : public TempDataFolder {};

TEST_F(ReadWholeFileTest, AnswersTheBytesOrWhyNot) {
    // Longer than one read, with a zero byte inside.
    std::string large(200000, 'x');
    large[70000] = '\0';
    writeDataFile("large.bin", large);
    writeDataFile("empty.txt", "");
    writeDataFile("ten.txt", "0123456789");
    constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
    // The limit is inclusive: the ten bytes of ten.txt are read with a limit of 10, while a limit
    // of 9 gives EFBIG and no bytes at all.
    struct Case {
        const char* name;
        std::string path;
        std::size_t limit;
        int error;
        std::string bytes;
    };
    const Case cases[] = {
        {"a file longer than one read", dataDir() + "/large.bin", kAny, 0, large},
        {"an empty file", dataDir() + "/empty.txt", kAny, 0, ""},
        {"a file of exactly the limit", dataDir() + "/ten.txt", 10, 0, "0123456789"},
        {"a file over the limit", dataDir() + "/ten.txt", 9, EFBIG, ""},
        {"a missing file", dataDir() + "/missing.txt", kAny, ENOENT, ""},
        {"a path through a file", dataDir() + "/ten.txt/inner", kAny, ENOTDIR, ""},
        {"a folder", dataDir(), kAny, EISDIR, ""},
        {"a device", "/dev/null", kAny, EINVAL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so that a failed read must also clear what the caller had in the
        // string.
        std::string bytes = "left over";
        EXPECT_EQ(ReadWholeFile(c.path, bytes, c.limit), c.error) << std::strerror(c.error);
        // Compared inside EXPECT_TRUE so that a mismatch prints the size and not 200000
        // characters.
        EXPECT_TRUE(bytes == c.bytes) << bytes.size() << " bytes";
    }
}

} // namespace
