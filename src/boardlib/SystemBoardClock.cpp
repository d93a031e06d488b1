/*
 * Waits in rounds on one condition variable: every wake-up, real or spurious, tests the condition
 * first and the deadline second.
 */
#include "SystemBoardClock.h"

#include "MonotonicClock.h"

#include <chrono>

namespace Vantrel::Board {

std::uint32_t SystemBoardClock::milliseconds() {
    return Vantrel::Platform::MonotonicMilliseconds();
}

bool SystemBoardClock::waitUntil(std::uint32_t deadline, const std::function<bool()>& ready) {
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        // Runs with m_lock held, so ready must not call notify.
        if (ready())
            return true;
        const std::uint32_t now = milliseconds();
        if (reached(now, deadline))
            return false;
        m_changed.wait_for(hold, std::chrono::milliseconds(deadline - now));
    }
}

void SystemBoardClock::notify() {
    // Without the lock, a wake-up could fall between a waiter's failed test and its wait, and be
    // lost.
    const std::lock_guard<std::mutex> hold(m_lock);
    m_changed.notify_all();
}

} // namespace Vantrel::Board
