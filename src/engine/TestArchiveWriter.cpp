#include "TestArchiveWriter.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
TestArchiveWriter* gInstalled = nullptr;
}

TestArchiveWriter::~TestArchiveWriter() = default;

TestArchiveWriter& TestArchiveWriter::current() {
    if (TestArchiveWriter* const fake = ZendalInstanceSeam<TestArchiveWriter>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static TestArchiveWriter none;
    return none;
}

namespace {

const ZendalSeamRegistry::Declaration kSeam("TestArchiveWriter", [] { return gInstalled != nullptr; });

} // namespace

void TestArchiveWriter::install(TestArchiveWriter* writer, std::source_location where) {
    gInstalled = writer;
    kSeam.recordInstall(where);
}
