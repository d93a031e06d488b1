/*
 * Stands in for the test engine while none is installed, showing each sample's mass, and puts a
 * real engine in its place on install.
 */
#include "TestEngineAccess.h"

#include "HardwareManager.h"
#include "TtlExtensometerSetting.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

TestEngineAccess::~TestEngineAccess() = default;

void TestEngineAccess::HandleHardwareErrorDuringTest(const StreamMessagePtr& sample) {
    if (!IsTtlExtensometerEnabled())
        HardwareManager::instance().showMass(*sample);
}

TestEngineAccess& TestEngineAccess::noTest() {
    static TestEngineAccess none;
    return none;
}

namespace {

const ZendalSeamRegistry::Declaration kTestEngineAccessSeam("TestEngineAccess",
                                                            [] { return TestEngineAccess::installed(); });

} // namespace

void TestEngineAccess::install(TestEngineAccess* engine, std::source_location where) {
    s_installed = engine;
    // Moves the stamp only after s_installed is set, so an operand that looks again asks the new
    // engine.
    RunNamesCount::changed(); // another engine answers
    kTestEngineAccessSeam.recordInstall(where);
}
