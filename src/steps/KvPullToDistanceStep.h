#pragma once

#include "DistanceMotionStep.h"

// Pulls (tension) at a set speed to a crosshead position.
class KvPullToDistanceStep final : public DistanceMotionStep {
public:
    KvPullToDistanceStep();
};
