#pragma once

#include "KvRun.h"

#include <cstdint>

// What the graph pane, the run views, the desktop, printing and statistics ask of the run list: the
// selected run and the runs selected among several, counted over the current test's runs. The run
// views above install their manager at start-up; until then the selected run is the current test's
// first run with its selection mark. GUI thread only.
class RunManager {
public:
    RunManager() = default;
    RunManager(const RunManager&) = delete;
    RunManager& operator=(const RunManager&) = delete;
    virtual ~RunManager();

    // The run carrying the selection mark; empty without a current test or such a run.
    virtual KvRunPtr selectedRun() const;
    // The current test's runs with either selection mark; 0 without a current test.
    virtual std::int32_t countSelectedRuns() const;
    // The n-th run (from 1, in run order) with the mark selected among several; empty when there are
    // fewer, for n below 1 and without a current test.
    virtual KvRunPtr nthMultiSelectedRun(std::int32_t n) const;

    // A test double first (ZendalInstanceSeam), else the installed manager, else the built-in one.
    static RunManager& current();
    // Null goes back to the built-in one. The manager must outlive its use.
    static void install(RunManager* manager);
};
