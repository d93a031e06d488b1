#include "GraphToolState.h"

#include "ZendalInstanceSeam.h"

namespace {

GraphToolState* g_installed = nullptr;

} // namespace

GraphToolState::~GraphToolState() = default;

GraphToolState& GraphToolState::current() {
    if (GraphToolState* fake = ZendalInstanceSeam<GraphToolState>::override())
        return *fake;
    if (g_installed)
        return *g_installed;
    static GraphToolState kept;
    return kept;
}

void GraphToolState::install(GraphToolState* state) {
    g_installed = state;
}
