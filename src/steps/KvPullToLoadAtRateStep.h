#pragma once

#include "LoadMotionStep.h"

// Pulls (tension) at a set load rate until the load reaches its target.
class KvPullToLoadAtRateStep final : public LoadMotionStep {
public:
    KvPullToLoadAtRateStep();
};
