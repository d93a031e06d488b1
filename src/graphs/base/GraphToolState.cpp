/*
 * Hands out one graph tool state through a pointer it does not own. Switching to another object
 * copies nothing, so a tool kind, selection or mode set on the earlier one stays behind there.
 */
#include "GraphToolState.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

GraphToolState* g_installed = nullptr;

// Reports the seam as installed while the pointer is set.
const ZendalSeamRegistry::Declaration kGraphToolStateSeam("GraphToolState",
                                                          [] { return g_installed != nullptr; });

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

void GraphToolState::install(GraphToolState* state, std::source_location where) {
    g_installed = state;
    kGraphToolStateSeam.recordInstall(where);
}
