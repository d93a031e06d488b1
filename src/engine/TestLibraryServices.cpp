/*
 * Chooses the services behind the test library at each call, a test double before the installed
 * ones before the built-in defaults, which load and save nothing.
 */
#include "TestLibraryServices.h"

#include "NimbralOSIcon.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
TestLibraryServices* gInstalledServices = nullptr;
}

TestLibraryServices::~TestLibraryServices() = default;

TestLibraryServices& TestLibraryServices::current() {
    if (TestLibraryServices* const fake = ZendalInstanceSeam<TestLibraryServices>::override())
        return *fake;
    if (gInstalledServices)
        return *gInstalledServices;
    static TestLibraryServices builtIn;
    return builtIn;
}

namespace {

// The lambda reads the pointer when it is called, so it reports the state of that moment, a later
// install or reset included.
const ZendalSeamRegistry::Declaration kTestLibraryServicesSeam("TestLibraryServices",
                                                               [] { return gInstalledServices != nullptr; });

} // namespace

void TestLibraryServices::install(TestLibraryServices* services, std::source_location where) {
    gInstalledServices = services;
    kTestLibraryServicesSeam.recordInstall(where);
}
