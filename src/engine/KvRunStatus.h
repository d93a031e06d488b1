#pragma once

#include <cstdint>

// The flow-control record of one run action of a step: what the engine does after the step finished
// (skip to the data step, skip an If or Else body, jump back for a cycle, loop into a new run, pass the
// batch steps). The engine clears it before each run action and reads it after a false answer.
struct KvRunStatus {
    bool jumpSteps_ = false;
    // Step numbers count from 1.
    std::int32_t jumpToStep_ = 0;
    std::int32_t cycleNo_ = 0;
    std::int32_t cycleStartTick_ = 0;
    double cycleDuration_ = 0.0;
    bool loopSteps_ = false;
    bool endCycle_ = false;
    std::int32_t loopToStep_ = 0;
    std::int32_t loopNo_ = 0;
    bool executeBatchSteps_ = false;
    std::int32_t batchToStep_ = 0;
    bool skipIfPart_ = false;
    bool checkElsePart_ = false;
    bool skipToEnd_ = false;

    // Every request, target and value back to zero or false.
    void clear() { *this = KvRunStatus(); }
    bool operator==(const KvRunStatus&) const = default;
};
