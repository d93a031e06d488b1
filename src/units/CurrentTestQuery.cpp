/*
 * Finds the query that answers for the current test: an override wins over the installed pointer,
 * and a built-in object answering false comes last.
 */
#include "CurrentTestQuery.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
const CurrentTestQuery* gInstalledCurrentTestQuery = nullptr;
}

CurrentTestQuery::~CurrentTestQuery() = default;

bool CurrentTestQuery::isCurrentTestInHeightMode() const {
    return false;
}

const CurrentTestQuery& CurrentTestQuery::current() {
    if (const CurrentTestQuery* fake = ZendalInstanceSeam<CurrentTestQuery>::override())
        return *fake;
    if (gInstalledCurrentTestQuery)
        return *gInstalledCurrentTestQuery;
    static const CurrentTestQuery builtIn;
    return builtIn;
}

namespace {

// The lambda reads the pointer when called, so it follows later installs and resets.
const ZendalSeamRegistry::Declaration kCurrentTestQuerySeam("CurrentTestQuery", [] {
    return gInstalledCurrentTestQuery != nullptr;
});

} // namespace

void CurrentTestQuery::install(const CurrentTestQuery* query, std::source_location where) {
    // Only the address is kept; ownership stays with the caller.
    gInstalledCurrentTestQuery = query;
    kCurrentTestQuerySeam.recordInstall(where);
}
