#include "ToolPlacementGrid.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
ToolPlacementGrid* gInstalled = nullptr;
}

ToolPlacementGrid& ToolPlacementGrid::instance() {
    if (ToolPlacementGrid* fake = ZendalInstanceSeam<ToolPlacementGrid>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static ToolPlacementGrid none;
    return none;
}

namespace {

const ZendalSeamRegistry::Declaration kSeam("ToolPlacementGrid", [] { return gInstalled != nullptr; });

} // namespace

void ToolPlacementGrid::install(ToolPlacementGrid* grid, std::source_location where) {
    gInstalled = grid;
    kSeam.recordInstall(where);
}
