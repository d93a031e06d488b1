#pragma once

#include "InputLineHoldStep.h"

// Holds the crosshead at its position until an input line reaches its level.
class KvHoldIODistanceStep final : public InputLineHoldStep {
public:
    KvHoldIODistanceStep();
};
