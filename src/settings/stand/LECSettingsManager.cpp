/*
 * Keeps the one correction record and leaves the arithmetic to LECSettings.
 */
#include "LECSettingsManager.h"

LECSettingsManager::LECSettingsManager() {
    addRecord(new LECSettings(ZendalDataGuid(kRecordId)));
}

void LECSettingsManager::afterLoad() {
    const RecordPtr record = current();
    // Without this test a record that already has the field would have it added again at each
    // load.
    if (!record->holdsField(LECSettings::kSerialNumberKey))
        LECSettings::addSerialNumberField(*record);
}

double LECSettingsManager::lecFactor() {
    return LECSettings::lecFactor(*current());
}

double LECSettingsManager::deflectionCompliance() {
    return LECSettings::deflectionCompliance(*current());
}

VANTREL_CATALOGUE_MADE(LECSettingsManager, LECSettings);
