#include "NamedMutex.h"

#include "RuntimeFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::Platform {

namespace {

// The lock file holds the mutex itself. A lock or unlock nobody contends for is then an atomic operation
// in this mapping with no call into the kernel; only a waiter sleeps there.
struct LockPage {
    std::atomic<std::uint32_t> ready;
    pthread_mutex_t mutex;
};

// Changes whenever the page's layout does, so a file left by another layout is set up afresh.
constexpr std::uint32_t kReadyMark = 0x564e4d31; // "VNM1"

bool InitialiseMutex(pthread_mutex_t* mutex) {
    pthread_mutexattr_t attributes;
    if (::pthread_mutexattr_init(&attributes) != 0)
        return false;
    const bool made = ::pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0 &&
                      ::pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
                      ::pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                      ::pthread_mutex_init(mutex, &attributes) == 0;
    ::pthread_mutexattr_destroy(&attributes);
    return made;
}

// Maps the lock file, setting the mutex up when the file is new. The set-up runs under an flock so two
// processes opening the same new name agree on one mutex.
LockPage* MapLockPage(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    LockPage* page = nullptr;
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return nullptr;
        }
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 &&
        (info.st_size >= static_cast<off_t>(sizeof(LockPage)) || ::ftruncate(fd, sizeof(LockPage)) == 0)) {
        void* mapped = ::mmap(nullptr, sizeof(LockPage), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED) {
            page = static_cast<LockPage*>(mapped);
            if (page->ready.load(std::memory_order_acquire) != kReadyMark) {
                if (InitialiseMutex(&page->mutex)) {
                    page->ready.store(kReadyMark, std::memory_order_release);
                } else {
                    ::munmap(mapped, sizeof(LockPage));
                    page = nullptr;
                }
            }
        }
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return page;
}

} // namespace

// One mapping per lock file and process. It stays mapped until the process ends: the kernel frees a
// dead owner's mutex by reading the mapping at exit, so unmapping a held mutex would leave it held.
struct NamedMutex::Shared {
    LockPage* page = nullptr;
};

namespace {

std::mutex gRegistryLock;
std::map<std::string, std::shared_ptr<NamedMutex::Shared>>& Registry() {
    static auto* registry = new std::map<std::string, std::shared_ptr<NamedMutex::Shared>>();
    return *registry;
}

// An owner that died (thread or process) leaves the mutex to the next taker, which counts as having it.
bool Acquired(pthread_mutex_t* mutex, int result) {
    if (result == EOWNERDEAD)
        return ::pthread_mutex_consistent(mutex) == 0;
    return result == 0;
}

} // namespace

NamedMutex::NamedMutex(const std::string& name) : m_name(name) {
    if (!IsSafeName(name))
        return;
    std::string path;
    try {
        path = RuntimeSubfolder("lock") + "/" + name;
    } catch (const std::exception&) {
        return;
    }
    const std::lock_guard<std::mutex> hold(gRegistryLock);
    std::shared_ptr<Shared>& entry = Registry()[path];
    if (!entry) {
        LockPage* page = MapLockPage(path);
        if (!page) {
            Registry().erase(path);
            return;
        }
        entry = std::make_shared<Shared>();
        entry->page = page;
    }
    m_shared = entry;
}

NamedMutex::~NamedMutex() = default;

bool NamedMutex::isValid() const {
    return m_shared != nullptr;
}

bool NamedMutex::lock(std::uint32_t timeoutMs) {
    if (!m_shared)
        return false;
    pthread_mutex_t* mutex = &m_shared->page->mutex;
    if (timeoutMs == 0)
        return Acquired(mutex, ::pthread_mutex_trylock(mutex));
    int result = ::pthread_mutex_trylock(mutex);
    if (result != EBUSY)
        return Acquired(mutex, result);
    timespec deadline {};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(timeoutMs / 1000);
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        ++deadline.tv_sec;
        deadline.tv_nsec -= 1000000000L;
    }
    do {
        result = ::pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline);
    } while (result == EINTR);
    return Acquired(mutex, result);
}

void NamedMutex::unlock() {
    if (!m_shared)
        return;
    // A robust recursive mutex refuses (EPERM) an unlock by a thread that does not own it.
    ::pthread_mutex_unlock(&m_shared->page->mutex);
}

} // namespace Vantrel::Platform
