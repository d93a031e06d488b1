#pragma once

#include "FrameworkStandReadout.h"

// The toolbar's and the unit displays' readout: the raw load of the newest sample from the stand
// hardware, and the display settings and their units from the current notation.
class HardwareStandReadout : public FrameworkStandReadout {
public:
    double load() const override;
    // The field of the current notation; a missing notation or field throws BaseException.
    std::wstring displaySetting(const std::wstring& name) const override;
    // The phrase of that setting's value, such as "mm" for "Distmm".
    std::wstring unitOf(const std::wstring& name) const override;

    // Puts the one readout of the program in place.
    static void install();
};
