#pragma once

#include "HoldStep.h"

// Holds the load for a set time, within a travel limit.
class KvHoldLoadStep final : public HoldStep {
public:
    KvHoldLoadStep();
};
