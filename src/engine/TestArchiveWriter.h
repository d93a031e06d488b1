#pragma once

#include <source_location>
#include <string>

// The application core's archive of the current test with its run stream, written after each run when
// the test names an archive. The core installs its writer at start-up; until then nothing is written.
// GUI thread only.
class TestArchiveWriter {
public:
    TestArchiveWriter() = default;
    TestArchiveWriter(const TestArchiveWriter&) = delete;
    TestArchiveWriter& operator=(const TestArchiveWriter&) = delete;
    virtual ~TestArchiveWriter();

    virtual void writeTestArchive(const std::wstring& /*archiveName*/) {}

    // The installed writer (a test double first, ZendalInstanceSeam), else the one that writes nothing.
    static TestArchiveWriter& current();
    // Null goes back to the one that writes nothing. It must outlive its use.
    static void install(TestArchiveWriter* writer,
                        std::source_location where = std::source_location::current());
};
