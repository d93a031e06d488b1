#include "NamedMutex.h"

#include "RuntimeFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace Vantrel::Platform {

namespace {

bool IsSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

} // namespace

struct NamedMutex::Shared {
    std::string path;
    // Ownership inside the process. A hand-made recursive timed lock: the standard timed mutexes wait
    // in ways the thread sanitizer cannot follow.
    std::mutex state;
    std::condition_variable released;
    std::thread::id owner;
    int depth = 0;
    // Touched only by the owning thread.
    int fd = -1;
    pid_t fdOwner = 0;

    ~Shared() {
        if (fd >= 0)
            ::close(fd);
    }

    // A child after fork shares the parent's open file description, and with it the parent's flock;
    // it needs a description of its own.
    bool openForThisProcess() {
        const pid_t self = ::getpid();
        if (fd >= 0 && fdOwner == self)
            return true;
        if (fd >= 0)
            ::close(fd);
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        fdOwner = self;
        return fd >= 0;
    }
};

namespace {

std::mutex gRegistryLock;
std::map<std::string, std::weak_ptr<NamedMutex::Shared>>& Registry() {
    static auto* registry = new std::map<std::string, std::weak_ptr<NamedMutex::Shared>>();
    return *registry;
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
    std::weak_ptr<Shared>& entry = Registry()[path];
    m_shared = entry.lock();
    if (m_shared)
        return;
    m_shared = std::make_shared<Shared>();
    m_shared->path = path;
    entry = m_shared;
}

NamedMutex::~NamedMutex() {
    const std::lock_guard<std::mutex> hold(gRegistryLock);
    if (m_shared && m_shared.use_count() == 1)
        Registry().erase(m_shared->path);
    m_shared.reset();
}

bool NamedMutex::isValid() const {
    return m_shared != nullptr;
}

bool NamedMutex::lock(std::uint32_t timeoutMs) {
    if (!m_shared)
        return false;
    Shared& shared = *m_shared;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const std::thread::id self = std::this_thread::get_id();
    {
        std::unique_lock<std::mutex> hold(shared.state);
        if (shared.owner == self) {
            ++shared.depth;
            return true;
        }
        if (!shared.released.wait_until(hold, deadline, [&shared] { return shared.depth == 0; }))
            return false;
        shared.owner = self;
        shared.depth = 1;
    }
    if (shared.openForThisProcess()) {
        // flock has no time-out of its own: poll, starting fine so an uncontended hand-over stays quick.
        auto pause = std::chrono::microseconds(50);
        for (;;) {
            if (::flock(shared.fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno != EWOULDBLOCK && errno != EINTR)
                break;
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline)
                break;
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
            pause = std::min(pause * 2, std::chrono::microseconds(500));
        }
    }
    const std::lock_guard<std::mutex> hold(shared.state);
    shared.owner = std::thread::id();
    shared.depth = 0;
    shared.released.notify_one();
    return false;
}

void NamedMutex::unlock() {
    if (!m_shared)
        return;
    Shared& shared = *m_shared;
    const std::lock_guard<std::mutex> hold(shared.state);
    if (shared.owner != std::this_thread::get_id() || shared.depth <= 0)
        return;
    if (--shared.depth > 0)
        return;
    ::flock(shared.fd, LOCK_UN);
    shared.owner = std::thread::id();
    shared.released.notify_one();
}

} // namespace Vantrel::Platform
