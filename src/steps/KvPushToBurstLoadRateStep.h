#pragma once

#include "BreakMotionStep.h"

// Pushes at a set load rate until the specimen bursts.
class KvPushToBurstLoadRateStep final : public BreakMotionStep {
public:
    KvPushToBurstLoadRateStep();
};
