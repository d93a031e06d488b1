#pragma once

#include "InputLineMotionStep.h"

// Pushes (compression) at a set speed until an input line reaches its level.
class KvPushToIOStep final : public InputLineMotionStep {
public:
    KvPushToIOStep();
};
