#include "ToolPlacementGrid.h"

#include "ZendalInstanceSeam.h"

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

void ToolPlacementGrid::install(ToolPlacementGrid* grid) {
    gInstalled = grid;
}
