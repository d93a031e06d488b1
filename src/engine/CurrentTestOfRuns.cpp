#include "CurrentTestOfRuns.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

CurrentTestOfRuns* g_installed = nullptr;

const ZendalSeamRegistry::Declaration kCurrentTestOfRunsSeam("CurrentTestOfRuns",
                                                             [] { return g_installed != nullptr; });

} // namespace

CurrentTestOfRuns::~CurrentTestOfRuns() = default;

CurrentTestOfRuns& CurrentTestOfRuns::current() {
    if (CurrentTestOfRuns* fake = ZendalInstanceSeam<CurrentTestOfRuns>::override())
        return *fake;
    if (g_installed)
        return *g_installed;
    static CurrentTestOfRuns none;
    return none;
}

void CurrentTestOfRuns::install(CurrentTestOfRuns* test, std::source_location where) {
    g_installed = test;
    kCurrentTestOfRunsSeam.recordInstall(where);
}
