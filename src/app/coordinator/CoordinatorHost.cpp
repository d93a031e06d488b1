#include "CoordinatorHost.h"

#include "KvTest.h"
#include "ShellPrograms.h"
#include "TestDesktopServices.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutWindow.h"

namespace {
CoordinatorHost* g_installed = nullptr;
}

CoordinatorHost::~CoordinatorHost() = default;

CoordinatorHost::Window CoordinatorHost::makePart(const std::wstring&, int width, int height) {
    return Window(new ZendalLayoutWindow(0, 0, width, height, L""));
}

void CoordinatorHost::showOnScreenKeyboard() {
    ShowOnScreenKeyboard();
}

void CoordinatorHost::stopTestByStep() {
    ClearTestPausedByStep();
    if (gKvTestPtr)
        gKvTestPtr->stopTest(true, L"User manually stopped Test", __FILE__, __LINE__);
}

CoordinatorHost& CoordinatorHost::current() {
    if (CoordinatorHost* const fake = ZendalInstanceSeam<CoordinatorHost>::override())
        return *fake;
    if (g_installed)
        return *g_installed;
    static CoordinatorHost plain;
    return plain;
}

void CoordinatorHost::install(CoordinatorHost* host) {
    g_installed = host;
}
