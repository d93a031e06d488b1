/*
 * Takes the named locks as a set, so that either all of them are held or none.
 */
#include "ReadoutLocks.h"

namespace Vantrel::Loader {

ReadoutLocks::~ReadoutLocks() {
    release();
}

bool ReadoutLocks::acquire() {
    // Locks from an earlier call are dropped first, so a repeated acquire does not compete with
    // itself.
    release();
    for (const char* name : kNames) {
        auto mutex = std::make_unique<Vantrel::Platform::NamedMutex>(name);
        if (!mutex->isValid() || !mutex->tryLock()) {
            release();
            return false;
        }
        m_mutexes.push_back(std::move(mutex));
    }
    return true;
}

void ReadoutLocks::release() {
    for (auto it = m_mutexes.rbegin(); it != m_mutexes.rend(); ++it)
        (*it)->unlock();
    m_mutexes.clear();
}

} // namespace Vantrel::Loader
