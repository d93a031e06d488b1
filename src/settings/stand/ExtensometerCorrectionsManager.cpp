/*
 * Adds the one correction record at construction and reads the switch back from whichever record
 * stands first in the list.
 */
#include "ExtensometerCorrectionsManager.h"

ExtensometerCorrectionsManager::ExtensometerCorrectionsManager() {
    addRecord(new ExtensometerCorrections(L"ExtensometerCorrections"));
}

bool ExtensometerCorrectionsManager::isCalibrationEnabled() {
    return firstRecord("ExtensometerCorrections")->fieldEquals(L"EnabledFlagExtensometer", L"Yes");
}

VANTREL_CATALOGUE_MADE(ExtensometerCorrectionsManager, ExtensometerCorrections);
