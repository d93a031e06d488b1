/*
 * Passes a signal between threads through one flag under a mutex; the waiter that sees it clears
 * it, so repeated set() calls before a wait() count once.
 */
#include "AutoResetEvent.h"

void AutoResetEvent::set() {
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_signalled = true;
    }
    m_changed.notify_one();
}

void AutoResetEvent::wait() {
    std::unique_lock<std::mutex> hold(m_lock);
    // The condition also covers spurious wake-ups and a set() that came first.
    m_changed.wait(hold, [this] { return m_signalled; });
    m_signalled = false;
}

bool AutoResetEvent::isSet() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_signalled;
}
