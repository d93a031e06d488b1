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
