#pragma once

#include "NimbralOSColor.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>

// What a run last filled into one of its graphs, so that a growing run hands it only the samples it
// does not hold yet. Kept with the graph and written by the run only.
struct RunGraphFill {
    // The run's KvRun::listStamp when it filled the graph; 0 while nothing is kept.
    std::uint64_t listStamp = 0;
    // How many of the run's samples the graph holds.
    std::size_t samples = 0;
    std::int32_t direction = 0;
    // The gauge length and area the series was divided by (0 where it divides by none).
    double length = 0.0;
    double area = 0.0;
    // Some point lay outside the plot range that the fill began with.
    bool outside = false;
};

struct SeriesPoint;

// One point of a run's graph: the series x and y of its sample and the sample's mark (m_cc).
struct RunGraphPoint {
    double m_x = 0.0;
    double m_y = 0.0;
    std::int32_t m_mark = 0;
};

// A run's graph points as its samples give them, read where they are needed instead of held by each
// graph: point i is computed from sample i whenever it is asked for, the same each time.
class RunGraphPoints {
public:
    using BlockTaker = std::function<void(std::size_t first, const SeriesPoint* points, std::size_t count)>;
    // The smallest and the largest x and y of a stretch of consecutive points.
    using ExtentTaker = std::function<void(const SeriesPoint& low, const SeriesPoint& high)>;
    virtual ~RunGraphPoints();
    // The points there are now (the run's list may grow past those a graph took).
    virtual std::size_t size() const = 0;
    virtual RunGraphPoint at(std::size_t index) const = 0;
    // The x and y of the points from `first` up to `end` (excluded, at most size()) in blocks of
    // consecutive points; a pass over them reads no mark.
    virtual void read(std::size_t first, std::size_t end, const BlockTaker& take) const = 0;
    // The same points, in their order, but stretches whose extent is known without each point (a long
    // run's packed ranges) handed over as that extent alone; the rest as `read` gives them.
    virtual void readExtents(std::size_t first, std::size_t end, const ExtentTaker& extent,
                             const BlockTaker& take) const;
};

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
    // The points from `first` (the count held) up to `end` of the run's points, as addPoint of each
    // would take them; a graph that can reads them through `points` from then on instead of holding them.
    virtual bool addRunPoints(const std::shared_ptr<const RunGraphPoints>& points, std::size_t first,
                              std::size_t end);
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

    // ---- Growing with its run ----
    // Left as a refill of the `heldPoints` points it holds would leave it, ready for more: the segment
    // starts and display points emptied, the plot range back to its sentinels, the points and the data
    // range kept. False, nothing changed, when it holds another count or cannot grow this way (the run
    // refills it then).
    virtual bool reopenForAppend(std::size_t /*heldPoints*/) { return false; }
    const RunGraphFill& runFill() const { return m_runFill; }
    void setRunFill(const RunGraphFill& fill) { m_runFill = fill; }
    // Whoever empties the points drops what the run kept.
    void forgetRunFill() { m_runFill = RunGraphFill(); }

private:
    RunGraphFill m_runFill;
};

using RunGraphPtr = SmartCountedPtr<RunGraph>;

// Makes the graph of a graph kind for a run; the graphs folder above installs the maker at start-up.
// Without one a run gets no graph (an empty pointer).
using RunGraphMaker = RunGraphPtr (*)(std::int32_t graphKind);
void InstallRunGraphMaker(RunGraphMaker maker, std::source_location where = std::source_location::current());
RunGraphPtr MakeRunGraph(std::int32_t graphKind);
