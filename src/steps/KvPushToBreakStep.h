#pragma once

#include "BreakMotionStep.h"

// Pushes (compression) at a set speed until the specimen breaks.
class KvPushToBreakStep final : public BreakMotionStep {
public:
    KvPushToBreakStep();
};
