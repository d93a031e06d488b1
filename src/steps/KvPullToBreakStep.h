#pragma once

#include "BreakMotionStep.h"

// Pulls (tension) at a set speed until the specimen breaks.
class KvPullToBreakStep final : public BreakMotionStep {
public:
    KvPullToBreakStep();
};
