/*
 * Answers where the displays are through a replaceable function pointer, filtering what it returns
 * so that callers get at least one display, each of positive width and height.
 */
#include "DisplayAreas.h"

#include "ZendalSeamRegistry.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr DisplayArea kDefaultDisplay{0, 0, 1920, 1080};

std::atomic<DisplayAreasFunction> gFunction{nullptr};

const ZendalSeamRegistry::Declaration kSetDisplayAreasFunctionSeam("SetDisplayAreasFunction", [] {
    return gFunction.load() != nullptr;
});

} // namespace

void SetDisplayAreasFunction(DisplayAreasFunction function, std::source_location where) {
    gFunction.store(function);
    kSetDisplayAreasFunctionSeam.recordInstall(where);
}

std::vector<DisplayArea> CurrentDisplayAreas() {
    std::vector<DisplayArea> areas;
    // Loaded once into a local, so a concurrent reset to null cannot fall between the test and the
    // call.
    if (const DisplayAreasFunction function = gFunction.load())
        areas = function();
    std::erase_if(areas, [](const DisplayArea& area) { return area.width <= 0 || area.height <= 0; });
    if (areas.empty())
        areas.push_back(kDefaultDisplay);
    return areas;
}
