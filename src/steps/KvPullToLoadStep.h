#pragma once

#include "LoadMotionStep.h"

// Pulls (tension) at a set speed until the load reaches its target.
class KvPullToLoadStep final : public LoadMotionStep {
public:
    KvPullToLoadStep();
};
