/*
 * Takes an exclusive, non-blocking flock on a file in the runtime folder and keeps the descriptor
 * in m_fd, where -1 means no lock. acquire first gives up a lock held from before, and release
 * closes the descriptor, which drops the lock but leaves the file in place.
 */
#include "SingleInstanceLock.h"

#include "RuntimeFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstanceLock::~SingleInstanceLock() {
    release();
}

SingleInstanceLock::Result SingleInstanceLock::acquire(const std::string& name) {
    release();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return Result::kFailed;
    std::string path;
    try {
        path = Vantrel::Platform::RuntimeFolder() + "/" + name;
    } catch (const std::exception&) {
        return Result::kFailed;
    }
    // A flock belongs to the open file, so without O_CLOEXEC a program started from here could
    // keep the lock alive.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result::kFailed;
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved first because close may change errno.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::kAlreadyRunning : Result::kFailed;
    }
    m_fd = fd;
    return Result::kAcquired;
}

void SingleInstanceLock::release() {
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
