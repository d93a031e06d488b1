#include "StepListHost.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

#include <utility>

namespace {

StepListHost* g_installed = nullptr;
std::function<std::int32_t()> g_lastListHeight;

const ZendalSeamRegistry::Declaration kStepListHostSeam("StepListHost",
                                                        [] { return g_installed != nullptr; });

} // namespace

StepListHost::~StepListHost() = default;

std::int32_t StepListHost::lastListHeight() const {
    return g_lastListHeight ? g_lastListHeight() : 600;
}

void StepListHost::installLastListHeight(std::function<std::int32_t()> source) {
    g_lastListHeight = std::move(source);
}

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
    kStepListHostSeam.recordInstall(where);
}
