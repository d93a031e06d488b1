#pragma once

#include "LoadMotionStep.h"

// Pushes (compression) at a set speed until the load reaches its target.
class KvPushToLoadStep final : public LoadMotionStep {
public:
    KvPushToLoadStep();
};
