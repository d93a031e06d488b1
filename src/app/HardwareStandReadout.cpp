/*
 * Answers the framework's readout questions from the hardware and the current notation, looking
 * the value up anew at each call.
 */
#include "HardwareStandReadout.h"

#include "DisplayFormatManager.h"
#include "HardwareManager.h"
#include "ZendiTextManager.h"

double HardwareStandReadout::load() const {
    return HardwareManager::instance().load();
}

std::wstring HardwareStandReadout::displaySetting(const std::wstring& name) const {
    return DisplayFormatManager::instance().currentNotation()->fieldText(ZendalDataGuid(name));
}

std::wstring HardwareStandReadout::unitOf(const std::wstring& name) const {
    // Two lookups: the name gives the notation's setting, whose value is itself the phrase's key.
    return ZendiTextManager::instance().phraseText(ZendalDataGuid(displaySetting(name)));
}

void HardwareStandReadout::install() {
    // Static because the framework is handed its address, which must outlive this call.
    static const HardwareStandReadout readout;
    FrameworkStandReadout::install(&readout);
}
