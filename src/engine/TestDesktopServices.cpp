/*
 * Routes the engine's pause and screen requests to whichever desktop services are in force. The
 * free functions look up current() anew on each call, so a replaced installation takes effect at
 * once, and the two pause functions then tell the controller, if asked to, and write to the debug
 * log. The built-in object passes mouse capture and popup requests on to the window framework.
 */
#include "TestDesktopServices.h"

#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "ZendalOSServices.h"
#include "ZendalSeamRegistry.h"

#include "OSMainAccess.h"
#include "PopupWindowList.h"
#include "ZendalInstanceSeam.h"

namespace {
TestDesktopServices* gInstalledTestDesktopServices = nullptr;
}

TestDesktopServices::~TestDesktopServices() = default;

void TestDesktopServices::releaseMouseCapture() {
    // Without a main OS object the call does nothing.
    if (const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current())
        osMain->releaseMouse();
}

void TestDesktopServices::closeTopPopup() {
    PopLastPopupWindow();
}

bool TestDesktopServices::hasPopupWindows() const {
    return HasPopupWindows();
}

TestDesktopServices& TestDesktopServices::current() {
    if (TestDesktopServices* const fake = ZendalInstanceSeam<TestDesktopServices>::override())
        return *fake;
    if (gInstalledTestDesktopServices)
        return *gInstalledTestDesktopServices;
    static TestDesktopServices builtIn;
    return builtIn;
}

namespace {

const ZendalSeamRegistry::Declaration kTestDesktopServicesSeam("TestDesktopServices", [] {
    return gInstalledTestDesktopServices != nullptr;
});

} // namespace

void TestDesktopServices::install(TestDesktopServices* services, std::source_location where) {
    gInstalledTestDesktopServices = services;
    kTestDesktopServicesSeam.recordInstall(where);
}

void PauseExtensometers(bool send) {
    // The desktop is told first, then the controller; with `send` false the controller is not told
    // of the pause at all.
    TestDesktopServices::current().pauseExtensometers();
    if (send)
        ControllerCommandSink::current().send(cControllerCommand_setPauseState, 1.0f, 0, 0);
    ZendalOSServices::installed().writeDebugLog(L"pauseExtensometers\n");
}

void ResumeExtensometers(bool send) {
    TestDesktopServices::current().resumeExtensometers();
    // The same command as for pausing; its first value, 0 here and 1 there, tells the two apart.
    if (send)
        ControllerCommandSink::current().send(cControllerCommand_setPauseState, 0, 0, 0);
    ZendalOSServices::installed().writeDebugLog(L"resumeExtensometers\n");
}

bool AreExtensometersPaused() {
    return TestDesktopServices::current().areExtensometersPaused();
}

bool IsTestPausedByStep() {
    return TestDesktopServices::current().isTestPausedByStep();
}

void ClearTestPausedByStep() {
    TestDesktopServices::current().clearTestPausedByStep();
}

double HardwareExtensometerGaugeLength() {
    return TestDesktopServices::current().extensometerGaugeLength();
}
