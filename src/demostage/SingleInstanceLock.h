#pragma once

#include <string>

// Keeps a second demonstration stage from starting: an exclusive flock on a lock file in the runtime
// folder, held while this object lives; the kernel drops it when the process dies, however it dies.
class SingleInstanceLock {
public:
    static constexpr const char* kName = "KvDemoStageRunning";

    enum class Result {
        kAcquired,
        kAlreadyRunning, // another holder has it
        kFailed,         // the runtime folder or the lock file could not be used
    };

    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Takes "<runtime folder>/<name>" without waiting; a plain name only.
    Result acquire(const std::string& name = kName);
    void release();

    bool held() const { return m_fd >= 0; }

private:
    int m_fd{-1};
};
