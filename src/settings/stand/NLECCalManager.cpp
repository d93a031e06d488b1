/*
 * Creates the catalogue with its single record, keyed by kRecordId.
 */
#include "NLECCalManager.h"

NLECCalManager::NLECCalManager() {
    addRecord(new NLECCalSettings(ZendalDataGuid(kRecordId)));
}

VANTREL_CATALOGUE_MADE(NLECCalManager, NLECCalSettings);
