/*
 * Measures elapsed time as the difference of two ticks and derives expiry, overrun and time left
 * from it. While paused, the pause tick takes the place of the current one, which freezes the
 * count.
 */
#include "Timer.h"

#include "OSMainAccess.h"

namespace Vantrel::CommonData {

void Timer::reset(std::uint32_t startTick) {
    m_startTick = startTick;
    m_paused = false;
    m_pauseTick = 0;
    m_started = true;
}

void Timer::start(double durationSeconds) {
    m_duration = durationSeconds;
    reset(OSMainAccess::milliseconds());
}

void Timer::restart() {
    reset(OSMainAccess::milliseconds());
}

void Timer::pause() {
    if (m_paused)
        return;
    m_pauseTick = OSMainAccess::milliseconds();
    m_paused = true;
}

void Timer::resume() {
    if (!m_paused)
        return;
    // Moves the start by the length of the pause: started at 1000, paused at 4000, resumed at 9000
    // gives 6000, so 3 s are still counted.
    m_startTick += OSMainAccess::milliseconds() - m_pauseTick;
    m_paused = false;
    m_pauseTick = 0;
}

bool Timer::isExpired() const {
    return !m_started || elapsed() >= m_duration;
}

double Timer::elapsed() const {
    const std::uint32_t until = m_paused ? m_pauseTick : OSMainAccess::milliseconds();
    // Across the wrap, 10 - 4294967290 gives 16 ms.
    const std::uint32_t spent = until - m_startTick;
    return spent / 1000.0;
}

double Timer::overrun() const {
    const double spent = elapsed();
    return spent < m_duration ? 0.0 : spent - m_duration;
}

double Timer::remaining() const {
    if (!m_started)
        return 0.0;
    const double spent = elapsed();
    return spent >= m_duration ? 0.0 : m_duration - spent;
}

} // namespace Vantrel::CommonData
