#pragma once

#include "SmartCountedPtr.h"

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
};

using RunGraphPtr = SmartCountedPtr<RunGraph>;

// Makes the graph of a graph kind for a run; the graphs folder above installs the maker at start-up.
// Without one a run gets no graph (an empty pointer).
using RunGraphMaker = RunGraphPtr (*)(std::int32_t graphKind);
void InstallRunGraphMaker(RunGraphMaker maker);
RunGraphPtr MakeRunGraph(std::int32_t graphKind);
