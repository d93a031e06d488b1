/*
 * Finds and counts the selected runs of the current test by walking its run list anew on each
 * call, so no result is cached. A test double comes before the installed manager, and that before
 * the built-in one.
 */
#include "RunManager.h"

#include "KvTest.h"
#include "ZendalInstanceSeam.h"

namespace {

RunManager* g_installed = nullptr;

// Dereferences the current test, so callers check gKvTestPtr first.
std::int32_t runCount() {
    return static_cast<std::int32_t>(gKvTestPtr->runs().size());
}

} // namespace

RunManager::~RunManager() = default;

KvRunPtr RunManager::selectedRun() const {
    return CurrentTestSelectedRun();
}

std::int32_t RunManager::countSelectedRuns() const {
    if (!gKvTestPtr)
        return 0;
    std::int32_t count = 0;
    for (std::int32_t index = 0; index < runCount(); ++index) {
        const KvRunPtr run = gKvTestPtr->getRun(index);
        // A run with both marks counts once.
        if (run && (run->isSelected() || run->isMultiSelected()))
            ++count;
    }
    return count;
}

KvRunPtr RunManager::nthMultiSelectedRun(std::int32_t n) const {
    if (!gKvTestPtr || n < 1)
        return {};
    std::int32_t seen = 0;
    for (std::int32_t index = 0; index < runCount(); ++index) {
        KvRunPtr run = gKvTestPtr->getRun(index);
        // The counter stands last so that it moves only for marked runs: with marks on runs 0, 3
        // and 5, n = 2 gives run 3.
        if (run && run->isMultiSelected() && ++seen == n)
            return run;
    }
    return {};
}

RunManager& RunManager::current() {
    if (RunManager* fake = ZendalInstanceSeam<RunManager>::override())
        return *fake;
    if (g_installed)
        return *g_installed;
    static RunManager builtIn;
    return builtIn;
}

void RunManager::install(RunManager* manager) {
    g_installed = manager;
}
