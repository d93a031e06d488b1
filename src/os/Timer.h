#pragma once

#include <cstdint>

namespace Vantrel::CommonData {

// The program's countdown: it polls, nothing fires. It counts on the 32-bit millisecond clock of the
// operating-system main object (OSMainAccess::milliseconds) and takes every tick difference as an
// unsigned 32-bit number, so it stays right across the wrap of the clock. A fresh timer counts from
// tick 0 with no duration and has already run out. Expiring it on purpose is a state of its own, not a
// tick value, so a clock that happens to read 0 never stops a timer. A plain value inside its owner;
// GUI thread only.
class Timer {
public:
    virtual ~Timer() = default;

    virtual void reset(std::uint32_t startTick);
    virtual void start(double durationSeconds);
    // Counts again from now with the same duration.
    virtual void restart();
    virtual void pause();
    virtual void resume();
    virtual bool isExpired() const;
    // Seconds counted so far, without the paused time.
    virtual double elapsed() const;
    // 0 until the duration has passed, then the time beyond it.
    virtual double overrun() const;
    // 0 once run out, else the time left.
    virtual double remaining() const;

    double duration() const { return m_duration; }
    // The clock tick of the last start, reset or restart.
    std::uint32_t startTick() const { return m_startTick; }
    bool isPaused() const { return m_paused; }
    // Run out at once until the next start, reset or restart; a fresh timer is not started either.
    void expire() { m_started = false; }
    bool isStarted() const { return m_started; }

private:
    std::uint32_t m_startTick = 0;
    double m_duration = 0.0;
    std::uint32_t m_pauseTick = 0;
    // Separate from the tick, so that a pause that falls on tick 0 of the clock still counts.
    bool m_paused = false;
    bool m_started = false;
};

} // namespace Vantrel::CommonData
