/*
 * Supplies the default ways in which a graph takes a run's points, and the process-wide maker that
 * creates graphs. A graph without a bulk intake of its own gets its points one by one through
 * addPoint.
 */
#include "RunGraph.h"

#include "ZendalSeamRegistry.h"

#include <algorithm>

RunGraph::~RunGraph() = default;

RunGraphPoints::~RunGraphPoints() = default;

void RunGraphPoints::readExtents(std::size_t first, std::size_t end, const ExtentTaker&,
                                 const BlockTaker& take) const {
    read(first, end, take);
}

bool RunGraph::addRunPoints(const std::shared_ptr<const RunGraphPoints>& points, std::size_t first,
                            std::size_t end) {
    bool outside = false;
    // With 10 points, first 8 and end 15 add points 8 and 9; a first at or past the end adds none
    // and returns false.
    end = std::min(end, points->size());
    for (std::size_t i = first; i < end; ++i) {
        const RunGraphPoint point = points->at(i);
        // Unlike ||, |= still calls addPoint once a point fell outside, so no later point is lost.
        outside |= addPoint(point.m_x, point.m_y, point.m_mark);
    }
    return outside;
}

namespace {
RunGraphMaker gRunGraphMaker = nullptr;
}

namespace {

const ZendalSeamRegistry::Declaration kInstallRunGraphMakerSeam("InstallRunGraphMaker",
                                                                [] { return gRunGraphMaker != nullptr; });

} // namespace

void InstallRunGraphMaker(RunGraphMaker maker, std::source_location where) {
    gRunGraphMaker = maker;
    kInstallRunGraphMakerSeam.recordInstall(where);
}

RunGraphPtr MakeRunGraph(std::int32_t graphKind) {
    return gRunGraphMaker ? gRunGraphMaker(graphKind) : RunGraphPtr();
}
