#include "StepListHost.h"

#include "ZendalInstanceSeam.h"

namespace {

StepListHost* g_installed = nullptr;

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

void StepListHost::install(StepListHost* host) {
    g_installed = host;
}
