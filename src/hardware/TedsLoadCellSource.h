#pragma once

#include "CurrentLoadCellSource.h"

// The attached load cell's serial number as its chip (or [Options] FakeSN) gives it; the current record
// stays the base's.
class TedsLoadCellSource : public CurrentLoadCellSource {
public:
    std::int32_t serialNumber() const override;

    // Puts the chip's serial number behind the deflection compensation; part of the hardware's start-up.
    static void install();
};
