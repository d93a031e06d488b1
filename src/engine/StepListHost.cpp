#include "StepListHost.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

StepListHost* g_installed = nullptr;

const ZendalSeamRegistry::Declaration kSeam("StepListHost", [] { return g_installed != nullptr; });

} // namespace

StepListHost::~StepListHost() = default;

StepListHost& StepListHost::current() {
    if (StepListHost* fake = ZendalInstanceSeam<StepListHost>::override())
        return *fake;
    if (g_installed)
        return *g_installed;
    static StepListHost none;
    return none;
}

void StepListHost::install(StepListHost* host, std::source_location where) {
    g_installed = host;
    kSeam.recordInstall(where);
}
