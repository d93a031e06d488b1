/*
 * Moves a tick count forward only once enough threads wait and each waiter has tested its
 * condition against the latest change. The waiter that finds this so calls advance, which jumps to
 * the nearest deadline, wakeup or source tick. Jumps, notifications, new wakeups and threads
 * coming or going raise m_generation and wake the waiters for another test.
 */
#include "VirtualClock.h"

#include <algorithm>
#include <limits>

using Vantrel::Board::BoardClock;

// Attaching twice counts once. Until it detaches, an attached thread that is not in waitUntil
// holds time still.
void VirtualClock::attachThread() {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_attached.insert(std::this_thread::get_id()).second)
        ++m_participants;
    ++m_generation;
    m_changed.notify_all();
}

void VirtualClock::detachThread() {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_attached.erase(std::this_thread::get_id()) > 0)
        --m_participants;
    ++m_generation;
    m_changed.notify_all();
}

void VirtualClock::notify() {
    const std::lock_guard<std::mutex> hold(m_lock);
    ++m_generation;
    m_changed.notify_all();
}

void VirtualClock::addWakeup(std::uint32_t tick) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_wakeups.push_back(tick);
    ++m_generation;
    m_changed.notify_all();
}

int VirtualClock::addWakeupSource(WakeupSource source) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_sources[++m_nextSource] = std::move(source);
    return m_nextSource;
}

void VirtualClock::removeWakeupSource(int id) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_sources.erase(id);
}

// Needs m_lock held. A waiter with an older seen has not yet tested its condition since the last
// change, and a jump now could carry it past its deadline.
bool VirtualClock::mayAdvance() const {
    if (static_cast<int>(m_waiters.size()) < m_participants)
        return false;
    return std::all_of(m_waiters.begin(), m_waiters.end(),
                       [this](const Waiter* waiter) { return waiter->seen == m_generation; });
}

void VirtualClock::advance() {
    const std::uint32_t now = m_now.load();
    std::uint32_t step = std::numeric_limits<std::uint32_t>::max();
    const auto consider = [&](std::uint32_t tick) {
        // The signed difference works across the 32-bit wrap: now 0xFFFFFFF0 and tick 0x10 give
        // 32. A tick already past gives a step of 0.
        const auto distance = static_cast<std::int32_t>(tick - now);
        step = std::min(step, distance > 0 ? static_cast<std::uint32_t>(distance) : 0u);
    };
    for (const Waiter* waiter : m_waiters)
        consider(waiter->deadline);
    for (const std::uint32_t tick : m_wakeups)
        consider(tick);
    // Sources run with m_lock held, so they must not call the clock methods that take it.
    for (const auto& [id, source] : m_sources) {
        if (const std::optional<std::uint32_t> tick = source(now))
            consider(*tick);
    }
    if (step == std::numeric_limits<std::uint32_t>::max())
        return;
    const std::uint32_t next = now + step;
    m_now.store(next);
    m_wakeups.erase(std::remove_if(m_wakeups.begin(), m_wakeups.end(),
                                   [next](std::uint32_t tick) { return BoardClock::reached(next, tick); }),
                    m_wakeups.end());
    ++m_generation;
    m_changed.notify_all();
}

bool VirtualClock::waitUntil(std::uint32_t deadline, const std::function<bool()>& ready) {
    std::unique_lock<std::mutex> hold(m_lock);
    const bool attached = m_attached.count(std::this_thread::get_id()) > 0;
    // A thread that is not attached counts as a participant just for this wait, which keeps the
    // comparison with the number of waiters true.
    if (!attached)
        ++m_participants;
    Waiter self{deadline, 0};
    m_waiters.push_back(&self);
    bool result = false;
    for (;;) {
        self.seen = m_generation;
        // Tested before the deadline, so a condition met on the very last tick still returns true.
        // It runs under m_lock and must not call notify().
        if (ready()) {
            result = true;
            break;
        }
        if (BoardClock::reached(m_now.load(), deadline))
            break;
        if (mayAdvance()) {
            advance();
            continue;
        }
        m_changed.wait(hold);
    }
    // self lives on this stack frame, so its pointer has to leave the list before the return.
    m_waiters.remove(&self);
    if (!attached)
        --m_participants;
    ++m_generation;
    m_changed.notify_all();
    return result;
}
