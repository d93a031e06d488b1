#pragma once

#include "InputLineHoldStep.h"

// Holds the load until an input line reaches its level.
class KvHoldIOLoadStep final : public InputLineHoldStep {
public:
    KvHoldIOLoadStep();
};
