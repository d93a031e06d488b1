/*
 * Resolves the archive writer anew at each call to current(), in the order test double, installed
 * writer, silent default, so an install takes effect from the next call on.
 */
#include "TestArchiveWriter.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
TestArchiveWriter* gInstalledTestArchiveWriter = nullptr;
}

TestArchiveWriter::~TestArchiveWriter() = default;

TestArchiveWriter& TestArchiveWriter::current() {
    if (TestArchiveWriter* const fake = ZendalInstanceSeam<TestArchiveWriter>::override())
        return *fake;
    if (gInstalledTestArchiveWriter)
        return *gInstalledTestArchiveWriter;
    // Built by the first call that finds neither, then shared by later ones.
    static TestArchiveWriter none;
    return none;
}

namespace {

const ZendalSeamRegistry::Declaration kTestArchiveWriterSeam("TestArchiveWriter", [] {
    return gInstalledTestArchiveWriter != nullptr;
});

} // namespace

void TestArchiveWriter::install(TestArchiveWriter* writer, std::source_location where) {
    gInstalledTestArchiveWriter = writer;
    kTestArchiveWriterSeam.recordInstall(where);
}
