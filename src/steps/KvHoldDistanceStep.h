#pragma once

#include "HoldStep.h"

// Holds the crosshead at its position for a set time (a height hold in height mode).
class KvHoldDistanceStep final : public HoldStep {
public:
    KvHoldDistanceStep();
};
