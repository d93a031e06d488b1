/*
 * Picks the hooks for the display-format page: current() tries the test override, then the
 * installed object, then a shared passing one, so it has a reference to return in each case.
 */
#include "DisplayFormatPageChecks.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

// Not owned; install() only swaps the pointer and deletes nothing.
DisplayFormatPageChecks* g_installed = nullptr;

const ZendalSeamRegistry::Declaration kDisplayFormatPageChecksSeam("DisplayFormatPageChecks",
                                                                   [] { return g_installed != nullptr; });

} // namespace

DisplayFormatPageChecks::~DisplayFormatPageChecks() = default;

DisplayFormatPageChecks& DisplayFormatPageChecks::current() {
    if (DisplayFormatPageChecks* const fake = ZendalInstanceSeam<DisplayFormatPageChecks>::override())
        return *fake;
    if (g_installed)
        return *g_installed;
    static DisplayFormatPageChecks passing;
    return passing;
}

void DisplayFormatPageChecks::install(DisplayFormatPageChecks* checks, std::source_location where) {
    g_installed = checks;
    kDisplayFormatPageChecksSeam.recordInstall(where);
}
