#include "TestLibraryAccess.h"

#include "ZendalInstanceSeam.h"

namespace {
TestLibraryAccess* gInstalledLibrary = nullptr;
}

TestLibraryAccess::~TestLibraryAccess() = default;

TestLibraryAccess& TestLibraryAccess::current() {
    if (TestLibraryAccess* const fake = ZendalInstanceSeam<TestLibraryAccess>::override())
        return *fake;
    if (gInstalledLibrary)
        return *gInstalledLibrary;
    static TestLibraryAccess builtIn;
    return builtIn;
}

void TestLibraryAccess::install(TestLibraryAccess* library) {
    gInstalledLibrary = library;
}
