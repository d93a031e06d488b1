/*
 * Starts the catalogue with its single record, whose only field is the key kRecordKey.
 */
#include "UserInterfaceManager.h"

UserInterfaceManager::UserInterfaceManager() {
    addRecord(new UserInterfaceSettings(ZendalDataGuid(kRecordKey)));
}

VANTREL_CATALOGUE_MADE(UserInterfaceManager, UserInterfaceSettings);
