#pragma once

#include "KvRun.h"

#include <cstdint>
#include <vector>

// One graph view of a test: the graph kinds (0-7) it shows, first kind first, and the runs it shows. A
// view merged into another has no tab of its own. The graph pane gives the views their meaning and makes
// every change to them; the test only keeps them (they are not written to the test file).
struct KvGraphView {
    // With one kind and several runs: all runs in one graph (true) or a graph per run.
    bool overlayRuns = true;
    // -1 with its own tab, else the index of the view it was merged into.
    std::int32_t hostView = -1;
    std::vector<std::int32_t> graphKinds;
    // Rebuilt on every rebuild of the pane.
    std::vector<KvRunPtr> runs;
};
