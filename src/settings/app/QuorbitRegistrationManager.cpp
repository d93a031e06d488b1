#include "QuorbitRegistrationManager.h"

QuorbitRegistrationManager::QuorbitRegistrationManager() {
    addRecord(new QuorbitRegistration(L"Registration"));
}
