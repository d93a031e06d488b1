/*
 * Keeps one raw pointer to the grid in use and looks it up anew on each instance() call, so a
 * changed install or test override takes effect at the next call, not in a reference kept from an
 * earlier one.
 */
#include "ToolPlacementGrid.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
ToolPlacementGrid* gInstalledToolPlacementGrid = nullptr;
}

ToolPlacementGrid& ToolPlacementGrid::instance() {
    if (ToolPlacementGrid* fake = ZendalInstanceSeam<ToolPlacementGrid>::override())
        return *fake;
    if (gInstalledToolPlacementGrid)
        return *gInstalledToolPlacementGrid;
    static ToolPlacementGrid none;
    return none;
}

namespace {

const ZendalSeamRegistry::Declaration kToolPlacementGridSeam("ToolPlacementGrid", [] {
    return gInstalledToolPlacementGrid != nullptr;
});

} // namespace

void ToolPlacementGrid::install(ToolPlacementGrid* grid, std::source_location where) {
    gInstalledToolPlacementGrid = grid;
    kToolPlacementGridSeam.recordInstall(where);
}
