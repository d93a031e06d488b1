#pragma once

#include "BoardClock.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

// Virtual time for the board library: time stands still while any taking-part thread works, and jumps
// to the nearest deadline (or scheduled wake-up) once every one of them waits on the clock and has seen
// the latest change. Threads take part when attached, and for the length of any wait.
class VirtualClock : public Vantrel::Board::BoardClock {
public:
    explicit VirtualClock(std::uint32_t start = 1000) : m_now(start) {}

    std::uint32_t milliseconds() override { return m_now.load(); }
    bool waitUntil(std::uint32_t deadline, const std::function<bool()>& ready) override;
    void notify() override;
    void attachThread() override;
    void detachThread() override;

    // Something will happen at `tick` without anyone's deadline there.
    void addWakeup(std::uint32_t tick);
    // Asked, with the clock's lock held, for the next tick after `now` at which something happens
    // (delayed bytes on a simulated wire); it may take locks of its own but not call the clock.
    using WakeupSource = std::function<std::optional<std::uint32_t>(std::uint32_t now)>;
    int addWakeupSource(WakeupSource source);
    void removeWakeupSource(int id);

private:
    struct Waiter {
        std::uint32_t deadline;
        std::uint64_t seen;
    };
    bool mayAdvance() const;
    void advance();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::atomic<std::uint32_t> m_now;
    std::uint64_t m_generation = 0;
    int m_participants = 0;
    std::set<std::thread::id> m_attached;
    std::list<Waiter*> m_waiters;
    std::vector<std::uint32_t> m_wakeups;
    std::map<int, WakeupSource> m_sources;
    int m_nextSource = 0;
};

// Attaches the calling thread for a scope.
class VirtualClockParticipant {
public:
    explicit VirtualClockParticipant(VirtualClock& clock) : m_clock(clock) { m_clock.attachThread(); }
    ~VirtualClockParticipant() { m_clock.detachThread(); }

private:
    VirtualClock& m_clock;
};
