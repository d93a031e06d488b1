#pragma once

#include <cstdint>
#include <source_location>

// The graph's label-placement grid as the tools mark and search it: the cells their axis tabs and
// pinned boxes cover, and a free place for a box placed automatically. Points and sizes are world
// units; a place comes back as fractions of the world width from the left and height from the top. The
// graphs folder installs its grid at start-up; until then nothing is marked and no place is found.
// GUI thread only.
class ToolPlacementGrid {
public:
    virtual ~ToolPlacementGrid() = default;

    // The row at (x, y) from x's cell to the left edge.
    virtual void markLeftward(double /*x*/, double /*y*/) {}
    // The column at (x, y) from y's cell to the bottom edge.
    virtual void markDownward(double /*x*/, double /*y*/) {}
    // The cells of a width-by-height box centred at (x, y).
    virtual void markBox(double /*x*/, double /*y*/, double /*width*/, double /*height*/) {}
    // False, the out values untouched, when no free place is near (x, y).
    virtual bool findFreePlace(double& /*left*/, double& /*top*/, double /*x*/, double /*y*/, double /*width*/,
                               double /*height*/) {
        return false;
    }

    // A test double first, else the installed grid, else the one that marks nothing.
    static ToolPlacementGrid& instance();
    // Null goes back to the one that marks nothing. It must outlive its use.
    static void install(ToolPlacementGrid* grid,
                        std::source_location where = std::source_location::current());
};
