/*
 * Serves one procedure object to the buttons, picked at each call: the test override first, then
 * the installed pointer, then a base-class object whose methods answer with fixed defaults. The
 * installed pointer is not owned, so replacing it deletes nothing.
 */
#include "WindowProcedureAccess.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

WindowProcedureAccess* gInstalledWindowProcedureAccess = nullptr;

const ZendalSeamRegistry::Declaration kWindowProcedureAccessSeam("WindowProcedureAccess", [] {
    return gInstalledWindowProcedureAccess != nullptr;
});

} // namespace

WindowProcedureAccess::~WindowProcedureAccess() = default;

void WindowProcedureAccess::showTooltip(int, int, const std::wstring&) {}

std::uint32_t WindowProcedureAccess::touchDownStartTick() const {
    return 0;
}

bool WindowProcedureAccess::isWindows8OrLater() const {
    return true;
}

WindowProcedureAccess& WindowProcedureAccess::current() {
    if (WindowProcedureAccess* const fake = ZendalInstanceSeam<WindowProcedureAccess>::override())
        return *fake;
    if (gInstalledWindowProcedureAccess)
        return *gInstalledWindowProcedureAccess;
    // Made on first need and never deleted, so the reference stays valid during exit.
    static WindowProcedureAccess* const builtIn = new WindowProcedureAccess();
    return *builtIn;
}

void WindowProcedureAccess::install(WindowProcedureAccess* access, std::source_location where) {
    gInstalledWindowProcedureAccess = access;
    kWindowProcedureAccessSeam.recordInstall(where);
}
