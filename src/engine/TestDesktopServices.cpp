#include "TestDesktopServices.h"

#include "OSMainAccess.h"
#include "PopupWindowList.h"
#include "ZendalInstanceSeam.h"

namespace {
TestDesktopServices* gInstalled = nullptr;
}

TestDesktopServices::~TestDesktopServices() = default;

void TestDesktopServices::releaseMouseCapture() {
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
    if (gInstalled)
        return *gInstalled;
    static TestDesktopServices builtIn;
    return builtIn;
}

void TestDesktopServices::install(TestDesktopServices* services) {
    gInstalled = services;
}
