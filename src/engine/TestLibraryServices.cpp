#include "TestLibraryServices.h"

#include "NimbralOSIcon.h"
#include "ZendalInstanceSeam.h"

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

void TestLibraryServices::install(TestLibraryServices* services) {
    gInstalledServices = services;
}
