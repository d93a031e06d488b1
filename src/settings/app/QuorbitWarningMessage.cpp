/*
 * Builds one message's record, which starts enabled and not suspended.
 */
#include "QuorbitWarningMessage.h"

QuorbitWarningMessage::QuorbitWarningMessage(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(kEnabledKey, L"Yes", 1, 500, 0, 0);
    addField(kSuspendedKey, L"No", 1, 500, 0, 0);
}
