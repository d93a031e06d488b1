#include "TestEngineAccess.h"

#include "HardwareManager.h"
#include "TtlExtensometerSetting.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
TestEngineAccess* gInstalled = nullptr;
}

TestEngineAccess::~TestEngineAccess() = default;

void TestEngineAccess::HandleHardwareErrorDuringTest(const StreamMessagePtr& sample) {
    if (!IsTtlExtensometerEnabled())
        HardwareManager::instance().showMass(*sample);
}

TestEngineAccess& TestEngineAccess::current() {
    if (TestEngineAccess* const fake = ZendalInstanceSeam<TestEngineAccess>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static TestEngineAccess noTest;
    return noTest;
}

namespace {

const ZendalSeamRegistry::Declaration kSeam("TestEngineAccess", [] { return gInstalled != nullptr; });

} // namespace

void TestEngineAccess::install(TestEngineAccess* engine, std::source_location where) {
    gInstalled = engine;
    kSeam.recordInstall(where);
}
