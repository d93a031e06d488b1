#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Vantrel::Platform {

// A mutex shared by every process of this user that opens the same name, with the behaviour the
// program relies on: the owning thread may take it again (each lock needs its unlock), a wait has a
// time-out, and an owner that died leaves it free for the next waiter.
//
// The mutex lives in the lock file "<runtime folder>/lock/<name>", mapped by every process that opens the
// name: a robust, recursive, process-shared mutex, so a lock nobody contends for makes no system call and
// the kernel frees the mutex of an owner that died. Every handle of one name in a process shares it, so
// two threads of one process exclude each other as well.
class NamedMutex {
public:
    // Opens (creating when missing) the mutex; a name may hold letters, digits, '_', '-' and '.'.
    explicit NamedMutex(const std::string& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // False when the lock file could not be made; every lock then fails.
    bool isValid() const;
    const std::string& name() const { return m_name; }

    // Waits up to `timeoutMs` (0 = just try); true when the calling thread holds the mutex.
    bool lock(std::uint32_t timeoutMs);
    bool tryLock() { return lock(0); }
    // Releases one level of ownership; only the owning thread may call it.
    void unlock();

    struct Shared;

private:
    std::string m_name;
    std::shared_ptr<Shared> m_shared;
};

// Holds a NamedMutex for a scope when the lock succeeded.
class NamedMutexHold {
public:
    NamedMutexHold(NamedMutex& mutex, std::uint32_t timeoutMs)
        : m_mutex(mutex), m_held(mutex.lock(timeoutMs)) {}
    ~NamedMutexHold() {
        if (m_held)
            m_mutex.unlock();
    }
    NamedMutexHold(const NamedMutexHold&) = delete;
    NamedMutexHold& operator=(const NamedMutexHold&) = delete;

    bool held() const { return m_held; }

private:
    NamedMutex& m_mutex;
    bool m_held;
};

} // namespace Vantrel::Platform
