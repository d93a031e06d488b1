/*
 * Picks who answers the runs' questions about the current test: a test double, then the installed
 * object, then a static base object whose defaults mean no test. The choice is made afresh at each
 * call, and the installed pointer is not owned.
 */
#include "CurrentTestOfRuns.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

CurrentTestOfRuns* g_installedTestOfRuns = nullptr;

const ZendalSeamRegistry::Declaration kCurrentTestOfRunsSeam("CurrentTestOfRuns",
                                                             [] { return g_installedTestOfRuns != nullptr; });

} // namespace

CurrentTestOfRuns::~CurrentTestOfRuns() = default;

CurrentTestOfRuns& CurrentTestOfRuns::current() {
    if (CurrentTestOfRuns* fake = ZendalInstanceSeam<CurrentTestOfRuns>::override())
        return *fake;
    if (g_installedTestOfRuns)
        return *g_installedTestOfRuns;
    static CurrentTestOfRuns none;
    return none;
}

void CurrentTestOfRuns::install(CurrentTestOfRuns* test, std::source_location where) {
    g_installedTestOfRuns = test;
    kCurrentTestOfRunsSeam.recordInstall(where);
}
