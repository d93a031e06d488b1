/*
 * Gives the run bookkeeping its route to the test library: current() picks a test double, then the
 * installed library, then a built-in object that keeps no record.
 */
#include "TestLibraryAccess.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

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

namespace {

const ZendalSeamRegistry::Declaration kTestLibraryAccessSeam("TestLibraryAccess",
                                                             [] { return gInstalledLibrary != nullptr; });

} // namespace

void TestLibraryAccess::install(TestLibraryAccess* library, std::source_location where) {
    // Only the pointer is kept, so ownership stays with the caller.
    gInstalledLibrary = library;
    kTestLibraryAccessSeam.recordInstall(where);
}
