/*
 * Keeps one flag for the whole program, set while a login awaits its check, which overrules
 * whoever is the current user.
 */
#include "LoginGate.h"

#include "ZendalSecurityManager.h"

namespace {

bool& Pending() {
    static bool pending = false;
    return pending;
}

} // namespace

bool LoginGate::isAuthenticated() {
    return !Pending() && ZendalSecurityManager::instance().currentUser();
}

void LoginGate::beginLogin() {
    Pending() = true;
}

void LoginGate::accept() {
    Pending() = false;
}

void LoginGate::reset() {
    Pending() = false;
}
