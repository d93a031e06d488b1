#include "TestArchiveWriter.h"

#include "ZendalInstanceSeam.h"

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

void TestArchiveWriter::install(TestArchiveWriter* writer) {
    gInstalled = writer;
}
