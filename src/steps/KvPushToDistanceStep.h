#pragma once

#include "DistanceMotionStep.h"

// Pushes (compression) at a set speed to a crosshead position.
class KvPushToDistanceStep final : public DistanceMotionStep {
public:
    KvPushToDistanceStep();
};
