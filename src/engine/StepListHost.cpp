/*
 * Holds two separately installed hooks, a host object and a source for the list height. current()
 * picks the test double, then the installed host, then a built-in one that refreshes and selects
 * nothing. The base lastListHeight() asks the height source at each call, whichever host inherits
 * it.
 */
#include "StepListHost.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

#include <utility>

namespace {

StepListHost* g_installedStepListHost = nullptr;
std::function<std::int32_t()> g_lastListHeight;

const ZendalSeamRegistry::Declaration kStepListHostSeam("StepListHost",
                                                        [] { return g_installedStepListHost != nullptr; });

} // namespace

StepListHost::~StepListHost() = default;

std::int32_t StepListHost::lastListHeight() const {
    // Calling an empty std::function would throw, hence the test.
    return g_lastListHeight ? g_lastListHeight() : 600;
}

void StepListHost::installLastListHeight(std::function<std::int32_t()> source) {
    g_lastListHeight = std::move(source);
}

StepListHost& StepListHost::current() {
    if (StepListHost* fake = ZendalInstanceSeam<StepListHost>::override())
        return *fake;
    if (g_installedStepListHost)
        return *g_installedStepListHost;
    static StepListHost none;
    return none;
}

void StepListHost::install(StepListHost* host, std::source_location where) {
    g_installedStepListHost = host;
    kStepListHostSeam.recordInstall(where);
}
