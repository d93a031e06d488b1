/*
 * The constructor and later resets share one path, so a new list and a reset one start alike.
 */
#include "NewExtensometerManager.h"

#include "OSMainAccess.h"

NewExtensometerManager::NewExtensometerManager() {
    reset();
}

void NewExtensometerManager::reset() {
    const ZendalDataGuid key = OSMainAccess::current()->newGuid();
    clear();
    addRecord(new Extensometer(key, kFirstName));
}

VANTREL_CATALOGUE_MADE_OVER_LIST(NewExtensometerManager, Extensometer);
