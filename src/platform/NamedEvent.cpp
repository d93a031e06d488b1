/*
 * Keeps an event as one 32-bit word, 0 or 1, in a small file that processes map shared. The
 * constructor leaves the word pointer null if any step before the mapping fails, and set and reset
 * then do nothing while wait answers false. set stores 1 and wakes one sleeper; wait takes the
 * signal by swapping 1 for 0 and goes to sleep in the kernel only while the word is 0.
 */
#include "NamedEvent.h"

#include "RuntimeFolder.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Vantrel::Platform {

namespace {

constexpr off_t kFileSize = 64;

static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "the event word is shared between processes");

void FutexWake(std::atomic<std::uint32_t>* word) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

// The kernel sleeps only if the word still equals the expected value, so a set that lands between
// the caller's test and this call makes it return at once. The time is relative: 1500 ms becomes 1
// s and 500000000 ns.
void FutexWait(std::atomic<std::uint32_t>* word, std::uint32_t expected, std::chrono::nanoseconds timeout) {
    timespec relative{};
    relative.tv_sec = static_cast<time_t>(timeout.count() / 1000000000);
    relative.tv_nsec = static_cast<long>(timeout.count() % 1000000000);
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAIT, expected, &relative, nullptr, 0);
}

} // namespace

NamedEvent::NamedEvent(const std::string& name) {
    if (!IsSafeName(name))
        return;
    std::string path;
    try {
        path = RuntimeSubfolder("event") + "/" + name;
    } catch (const std::exception&) {
        return;
    }
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    struct stat info {};
    // A new file is empty and has to be extended first, because touching a mapped page wholly past
    // the end of its file raises SIGBUS.
    if (::fstat(m_fd, &info) != 0 || (info.st_size < kFileSize && ::ftruncate(m_fd, kFileSize) != 0)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    void* view = ::mmap(nullptr, kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (view == MAP_FAILED) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_word = static_cast<std::atomic<std::uint32_t>*>(view);
    // Nobody else holds the name: whatever an earlier holder left there is stale.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        m_word->store(0, std::memory_order_release);
    ::flock(m_fd, LOCK_SH);
}

NamedEvent::~NamedEvent() {
    if (m_word)
        ::munmap(m_word, kFileSize);
    if (m_fd >= 0)
        ::close(m_fd);
}

void NamedEvent::set() {
    if (!m_word)
        return;
    // The store must precede the wake, or a woken waiter could still find 0 and go back to sleep.
    m_word->store(1, std::memory_order_release);
    FutexWake(m_word);
}

void NamedEvent::reset() {
    if (m_word)
        m_word->store(0, std::memory_order_release);
}

bool NamedEvent::wait(std::uint32_t timeoutMs) {
    if (!m_word)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // A failed exchange overwrites this variable with the value it found, so it has to be 1
        // again in each round.
        std::uint32_t signalled = 1;
        if (m_word->compare_exchange_strong(signalled, 0, std::memory_order_acq_rel))
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // A wake-up, a signal or a time-out all lead back to the exchange. The remaining time is
        // worked out anew, so repeated wake-ups that find no signal don't lengthen the wait.
        FutexWait(m_word, 0, deadline - now);
    }
}

} // namespace Vantrel::Platform
