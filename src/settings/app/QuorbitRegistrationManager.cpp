/*
 * Makes the single record; its key also picks its "RegCat" phrase.
 */
#include "QuorbitRegistrationManager.h"

QuorbitRegistrationManager::QuorbitRegistrationManager() {
    addRecord(new QuorbitRegistration(L"Registration"));
}

VANTREL_CATALOGUE_MADE(QuorbitRegistrationManager, QuorbitRegistration);
