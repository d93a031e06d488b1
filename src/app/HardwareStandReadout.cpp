#include "HardwareStandReadout.h"

#include "HardwareManager.h"

double HardwareStandReadout::load() const {
    return HardwareManager::instance().load();
}

void HardwareStandReadout::install() {
    static const HardwareStandReadout readout;
    FrameworkStandReadout::install(&readout);
}
