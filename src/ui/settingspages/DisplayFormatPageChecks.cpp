#include "DisplayFormatPageChecks.h"

#include "ZendalInstanceSeam.h"

namespace {

DisplayFormatPageChecks* g_installed = nullptr;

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

void DisplayFormatPageChecks::install(DisplayFormatPageChecks* checks) {
    g_installed = checks;
}
