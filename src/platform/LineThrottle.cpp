/*
 * Passes lines to a sink until the second's budget is spent and then only counts them; write and
 * flush share roll under m_lock, so the sink must not call back into the same object.
 */
#include "LineThrottle.h"

#include "MonotonicClock.h"

namespace Vantrel::Platform {

LineThrottle::LineThrottle(Sink sink, const TickSource& clock, int linesPerSecond, std::string leftOutText)
    : m_sink(std::move(sink)), m_clock(clock), m_linesPerSecond(linesPerSecond),
      m_leftOutText(std::move(leftOutText)) {}

void LineThrottle::write(std::string_view text) {
    const std::lock_guard<std::mutex> hold(m_lock);
    roll(m_clock.milliseconds());
    if (m_written >= m_linesPerSecond) {
        ++m_leftOut;
        ++m_leftOutTotal;
        return;
    }
    ++m_written;
    m_sink(text);
}

void LineThrottle::flush() {
    const std::lock_guard<std::mutex> hold(m_lock);
    roll(m_clock.milliseconds());
}

std::uint64_t LineThrottle::leftOutTotal() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_leftOutTotal;
}

void LineThrottle::roll(std::uint32_t now) {
    // m_started makes the first call open a second whatever the clock reads.
    if (m_started && ElapsedTicks(m_secondStart, now) < 1000)
        return;
    m_started = true;
    m_secondStart = now;
    m_written = 0;
    if (m_leftOut == 0)
        return;
    m_sink(m_leftOutText + ": " + std::to_string(m_leftOut) + " more lines left out\n");
    m_leftOut = 0;
    // The report spends budget too: at 10 lines a second, 9 more fit after it.
    ++m_written;
}

} // namespace Vantrel::Platform
