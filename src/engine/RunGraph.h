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
