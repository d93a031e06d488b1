#include "ReadoutLocks.h"

#include "RuntimeFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Vantrel::Loader {

namespace {
constexpr const char* kMutexNames[] = {"J4Running",    "Q6Running",    "Q6PlusRunning", "Q7Running",
                                       "J4-TDRunning", "J4-PNRunning", "J5Running"};
// The demonstration stage's lock file, directly in the runtime folder.
constexpr const char* kStageLock = "KvDemoStageRunning";
} // namespace

ReadoutLocks::~ReadoutLocks() {
    release();
}

bool ReadoutLocks::acquire() {
    release();
    for (const char* name : kMutexNames) {
        auto mutex = std::make_unique<Vantrel::Platform::NamedMutex>(name);
        if (!mutex->isValid() || !mutex->tryLock()) {
            release();
            return false;
        }
        m_mutexes.push_back(std::move(mutex));
    }
    std::string path;
    try {
        path = Vantrel::Platform::RuntimeFolder() + "/" + kStageLock;
    } catch (const std::exception&) {
        release();
        return false;
    }
    m_stageFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    int locked = -1;
    while (m_stageFd >= 0 && (locked = ::flock(m_stageFd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        release();
        return false;
    }
    return true;
}

void ReadoutLocks::release() {
    for (auto it = m_mutexes.rbegin(); it != m_mutexes.rend(); ++it)
        (*it)->unlock();
    m_mutexes.clear();
    if (m_stageFd >= 0)
        ::close(m_stageFd);
    m_stageFd = -1;
}

} // namespace Vantrel::Loader
