#pragma once

#include "NimbralOSColor.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <cstdint>

// One plotted graph of a run, one per graph kind. The run only holds and hands them over; the graphs
// folder above makes and draws them.
class RunGraph {
public:
    RunGraph() = default;
    RunGraph(const RunGraph&) = delete;
    RunGraph& operator=(const RunGraph&) = delete;
    virtual ~RunGraph();

    virtual std::int32_t graphKind() const = 0;

    // ---- What the run fills ----
    // Empties the points; the data range and the plot range back to their sentinels.
    virtual void clear() = 0;
    // Widens the data range; true when the point lies outside the plot range.
    virtual bool addPoint(double x, double y, std::int32_t mark) = 0;
    // The plot range from the data range.
    virtual void resetPlotRange() = 0;
    // The plot range widened to the data range.
    virtual void extendPlotRange() = 0;
    virtual void buildThinnedPoints(double zoomRatio) = 0;
    virtual void setRunKey(const ZendalDataGuid& key) = 0;
    virtual void setRunColour(const NimbralOSColor& colour) = 0;
    // Takes the plot range of another run's graph, so that a new run starts in the view of an earlier
    // one; nothing for a graph of another make.
    virtual void copyPlotRange(const RunGraph& /*from*/) {}
};

using RunGraphPtr = SmartCountedPtr<RunGraph>;

// Makes the graph of a graph kind for a run; the graphs folder above installs the maker at start-up.
// Without one a run gets no graph (an empty pointer).
using RunGraphMaker = RunGraphPtr (*)(std::int32_t graphKind);
void InstallRunGraphMaker(RunGraphMaker maker);
RunGraphPtr MakeRunGraph(std::int32_t graphKind);
