/*
 * Chooses the source of the stand readings: a seam override, else the installed reader, else
 * defaults that report nothing known. The choice is repeated at each current() call, so install
 * takes effect at the next one.
 */
#include "FrameworkStandReadout.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

#include <limits>

namespace {

const FrameworkStandReadout* gInstalledFrameworkStandReadout = nullptr;

const ZendalSeamRegistry::Declaration kFrameworkStandReadoutSeam("FrameworkStandReadout", [] {
    return gInstalledFrameworkStandReadout != nullptr;
});

} // namespace

FrameworkStandReadout::~FrameworkStandReadout() = default;

// NaN compares unequal even to itself, so callers have to test for it with std::isnan and not with
// ==.
double FrameworkStandReadout::load() const {
    return std::numeric_limits<double>::quiet_NaN();
}

const FrameworkStandReadout& FrameworkStandReadout::current() {
    if (const FrameworkStandReadout* const fake = ZendalInstanceSeam<FrameworkStandReadout>::override())
        return *fake;
    if (gInstalledFrameworkStandReadout)
        return *gInstalledFrameworkStandReadout;
    static const FrameworkStandReadout* const defaults = new FrameworkStandReadout();
    return *defaults;
}

void FrameworkStandReadout::install(const FrameworkStandReadout* readout, std::source_location where) {
    gInstalledFrameworkStandReadout = readout;
    kFrameworkStandReadoutSeam.recordInstall(where);
}
