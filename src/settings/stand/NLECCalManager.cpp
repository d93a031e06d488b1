#include "NLECCalManager.h"

NLECCalManager::NLECCalManager() {
    addRecord(new NLECCalSettings(ZendalDataGuid(kRecordId)));
}
