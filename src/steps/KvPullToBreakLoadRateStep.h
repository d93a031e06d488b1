#pragma once

#include "BreakMotionStep.h"

// Pulls at a set load rate until the specimen breaks.
class KvPullToBreakLoadRateStep final : public BreakMotionStep {
public:
    KvPullToBreakLoadRateStep();
};
