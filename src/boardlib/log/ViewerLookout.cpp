#include "ViewerLookout.h"

#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

using Vantrel::Platform::ElapsedTicks;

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
}

void ViewerLookout::stopWatch() {
    if (m_watch >= 0)
        ::close(m_watch);
    m_watch = -1;
}

bool ViewerLookout::segmentAppeared(const std::string& segmentFile) {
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
                // The folder went away under the watch: from now on look by the clock.
                stopWatch();
                return true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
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
    if (segmentAppeared(segmentFile)) {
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
