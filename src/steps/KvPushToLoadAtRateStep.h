#pragma once

#include "LoadMotionStep.h"

// Pushes (compression) at a set load rate until the load reaches its target.
class KvPushToLoadAtRateStep final : public LoadMotionStep {
public:
    KvPushToLoadAtRateStep();
};
