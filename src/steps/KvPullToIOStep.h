#pragma once

#include "InputLineMotionStep.h"

// Pulls (tension) at a set speed until an input line reaches its level.
class KvPullToIOStep final : public InputLineMotionStep {
public:
    KvPullToIOStep();
};
