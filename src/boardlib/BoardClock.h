#pragma once

#include <cstdint>
#include <functional>

namespace Vantrel::Board {

// Time as the board library sees it: the 32-bit millisecond tick, and every wait of the library. Tests
// put a virtual clock here, so that no test waits on real time.
//
// `ready` is called with the clock's own lock held; it may take locks of its own but must not call
// notify(). Code that changes what a waiter tests calls notify() afterwards, holding no lock that a
// `ready` takes.
class BoardClock {
public:
    virtual ~BoardClock() = default;

    virtual std::uint32_t milliseconds() = 0;
    // Waits until `ready` answers true or the tick reaches `deadline`; the result is the last answer
    // of `ready`, which is asked before the deadline is tested.
    virtual bool waitUntil(std::uint32_t deadline, const std::function<bool()>& ready) = 0;
    virtual void notify() = 0;

    // A thread the library starts calls these at its start and end (a virtual clock counts the threads
    // that take part; the real clock ignores them).
    virtual void attachThread() {}
    virtual void detachThread() {}

    void pause(std::uint32_t ms) {
        waitUntil(milliseconds() + ms, [] { return false; });
    }
    // Wrap-safe: true when `tick` is at or past `deadline`.
    static bool reached(std::uint32_t tick, std::uint32_t deadline) {
        return static_cast<std::int32_t>(tick - deadline) >= 0;
    }
};

} // namespace Vantrel::Board
