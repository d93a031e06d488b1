/*
 * Counts painted frames, turns each finished interval into a rate and, when a log is open, appends
 * the frame's tick to it.
 */
#include "PaintedFrameCounter.h"

#include "MonotonicClock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

PaintedFrameCounter::PaintedFrameCounter() : PaintedFrameCounter(std::getenv(kFrameLogVariable)) {}

// A failed open gives -1, the same as no log, so counting goes on without one.
PaintedFrameCounter::PaintedFrameCounter(const char* frameLogPath) {
    if (frameLogPath && *frameLogPath)
        m_frameLog = ::open(frameLogPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
}

PaintedFrameCounter::~PaintedFrameCounter() {
    if (m_frameLog >= 0)
        ::close(m_frameLog);
}

void PaintedFrameCounter::countPaintedFrame(std::uint32_t tick) {
    ++m_totalFrames;
    if (!m_started) {
        m_started = true;
        m_intervalStart = tick;
    }
    ++m_intervalFrames;
    const std::uint32_t elapsed = Vantrel::Platform::ElapsedTicks(m_intervalStart, tick);
    if (elapsed > kIntervalMilliseconds) {
        // The frame that ends an interval counts in it, not in the next: 61 frames over 1010 ms
        // give about 60.4.
        m_framesPerSecond = m_intervalFrames * 1000.0 / elapsed;
        m_intervalStart = tick;
        m_intervalFrames = 0;
    }
    if (m_frameLog < 0)
        return;
    // One write per line, so a reader never sees half a line.
    const std::string line = std::to_string(tick) + "\n";
    ssize_t written = 0;
    // Retries only when a signal interrupts the write; any other error drops this line.
    do {
        written = ::write(m_frameLog, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
}
