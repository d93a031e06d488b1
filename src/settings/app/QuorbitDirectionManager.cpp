/*
 * Fills the catalogue with its two direction records, Incoming before Outgoing.
 */
#include "QuorbitDirectionManager.h"

QuorbitDirectionManager::QuorbitDirectionManager() {
    for (const wchar_t* const key : {L"Incoming", L"Outgoing"})
        addRecord(new QuorbitDirection(key));
}

VANTREL_CATALOGUE_MADE(QuorbitDirectionManager, QuorbitDirection);
