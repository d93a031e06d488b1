#include "CurrentTestQuery.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
const CurrentTestQuery* gInstalled = nullptr;
}

CurrentTestQuery::~CurrentTestQuery() = default;

bool CurrentTestQuery::isCurrentTestInHeightMode() const {
    return false;
}

const CurrentTestQuery& CurrentTestQuery::current() {
    if (const CurrentTestQuery* fake = ZendalInstanceSeam<CurrentTestQuery>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static const CurrentTestQuery builtIn;
    return builtIn;
}

namespace {

const ZendalSeamRegistry::Declaration kSeam("CurrentTestQuery", [] { return gInstalled != nullptr; });

} // namespace

void CurrentTestQuery::install(const CurrentTestQuery* query, std::source_location where) {
    gInstalled = query;
    kSeam.recordInstall(where);
}
