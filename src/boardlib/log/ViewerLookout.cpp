#include "ViewerLookout.h"

#include "SharedMemorySegment.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

using Vantrel::Platform::ElapsedTicks;
using Vantrel::Platform::SharedMemorySegment;

namespace {

std::atomic<std::uint64_t> gForks{0};

std::uint64_t ForkCount() {
    static std::once_flag registered;
    std::call_once(registered, [] { ::pthread_atfork(nullptr, nullptr, [] { gForks.fetch_add(1); }); });
    return gForks.load(std::memory_order_relaxed);
}

} // namespace

ViewerLookout::ViewerLookout(bool useWatch, const Vantrel::Platform::TickSource* ticks)
    : m_ticks(ticks ? ticks : &m_systemTicks), m_useWatch(useWatch) {}

ViewerLookout::~ViewerLookout() {
    stopWatch();
}

std::uint32_t ViewerLookout::now() const {
    return m_ticks->milliseconds();
}

void ViewerLookout::startWatch(const std::string& segmentFolder) {
    m_useWatch = false; // one try; a process out of inotify instances falls back to timed looks
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0)
        return;
    if (::inotify_add_watch(watch, segmentFolder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
        ::close(watch);
        return;
    }
    m_watch = watch;
    m_creationsSeen = SharedMemorySegment::creationCount();
    m_ringForks = ForkCount();
    m_ring.watch(m_watch);
}

void ViewerLookout::stopWatch() {
    m_ring.stop();
    if (m_watch >= 0)
        ::close(m_watch);
    m_watch = -1;
}

bool ViewerLookout::segmentAppeared(const std::string& segmentFile, bool& lost) {
    bool appeared = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t size = ::read(m_watch, buffer, sizeof buffer);
        if (size <= 0)
            return appeared;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= size;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof(inotify_event);
            if (event.mask & IN_Q_OVERFLOW)
                appeared = true;
            if (event.len > 0 && std::strncmp(name, segmentFile.c_str(), event.len) == 0)
                appeared = true;
            if (event.mask & IN_IGNORED) {
                lost = true;
                return true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

bool ViewerLookout::mayHaveAppeared(const std::string& segmentFile) {
    bool appeared = false;
    if (const std::uint64_t creations = SharedMemorySegment::creationCount(); creations != m_creationsSeen) {
        m_creationsSeen = creations;
        appeared = true;
    }
    // The ring belongs to the process that set it up; a child of fork reads the watch every time.
    const bool ringSaysNothing = m_ring.watching() && m_ringForks == ForkCount() && !m_ring.becameReadable();
    if (ringSaysNothing)
        return appeared;
    bool lost = false;
    appeared = segmentAppeared(segmentFile, lost) || appeared;
    if (lost)
        stopWatch(); // the folder went away under the watch: from now on look by the clock
    return appeared;
}

bool ViewerLookout::shouldLook(const std::string& segmentFolder, const std::string& segmentFile) {
    if (!m_everLooked) {
        // The watch comes first: a segment created between the look and the watch would go unseen.
        if (m_useWatch)
            startWatch(segmentFolder);
        return true;
    }
    if (m_watch < 0)
        return ElapsedTicks(m_lastLook, now()) >= kRetryMs;
    if (mayHaveAppeared(segmentFile)) {
        m_settling = true;
        m_settleStart = now();
        return true;
    }
    if (!m_settling)
        return false;
    // A viewer that has just created its segment may not have sized it yet: keep looking a little.
    if (ElapsedTicks(m_settleStart, now()) < kRetryMs)
        return true;
    m_settling = false;
    return false;
}

void ViewerLookout::looked(bool mapped) {
    m_everLooked = true;
    m_lastLook = now();
    if (mapped)
        m_settling = false;
}
