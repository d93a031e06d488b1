#pragma once

#include <atomic>

// How many runs the run-loading worker is loading: raised when it starts a run, lowered when it is done
// with it. The graph pane reads it without a lock, only to show its loading overlay while it is above 0.
extern std::atomic<int> RunsLoadingCount;

// Raises the count for its lifetime.
class RunsLoadingCountHold {
public:
    RunsLoadingCountHold() { RunsLoadingCount.fetch_add(1); }
    ~RunsLoadingCountHold() { RunsLoadingCount.fetch_sub(1); }
    RunsLoadingCountHold(const RunsLoadingCountHold&) = delete;
    RunsLoadingCountHold& operator=(const RunsLoadingCountHold&) = delete;
};
