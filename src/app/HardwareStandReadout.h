#pragma once

#include "FrameworkStandReadout.h"

// The toolbar's load from the stand hardware: the raw load of the newest sample.
class HardwareStandReadout : public FrameworkStandReadout {
public:
    double load() const override;

    // Puts the one readout of the program in place.
    static void install();
};
