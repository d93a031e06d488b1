#include "CurrentTestQuery.h"

#include "ZendalInstanceSeam.h"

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

void CurrentTestQuery::install(const CurrentTestQuery* query) {
    gInstalled = query;
}
