#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

class CommandQueue;
class GuardedController;
class SampleSink;

namespace Vantrel::Platform {
class TickSource;
}

// The stream thread: runs the queued commands one per turn, and once per streaming period the period
// actions and the sample. Periods are scheduled from the previous period's due time rather than from
// when it ran, so the rate holds over time; a period that is late by a whole period or more starts the
// schedule afresh instead of sending a burst. Between turns the thread sleeps until the next period is
// due or a command arrives.
class StreamLoop {
public:
    StreamLoop(GuardedController& controller, CommandQueue& queue, SampleSink& sink,
               const Vantrel::Platform::TickSource& clock);
    ~StreamLoop();
    StreamLoop(const StreamLoop&) = delete;
    StreamLoop& operator=(const StreamLoop&) = delete;

    // One turn at tick `now`: the oldest queued command, then, when a period is due, the period actions
    // and the sample (sent outside the controller lock). Answers the ms until the next period is due.
    std::uint32_t turn(std::uint32_t now);

    // The thread; the schedule starts at the tick of the start.
    void start();
    void stop();

private:
    void run();
    bool periodDue(std::uint32_t now, double periodMs) const;
    void advanceSchedule(std::uint32_t now, double periodMs);
    std::uint32_t untilDue(std::uint32_t now, double periodMs) const;
    void restart(std::uint32_t now);

    GuardedController& m_controller;
    CommandQueue& m_queue;
    SampleSink& m_sink;
    const Vantrel::Platform::TickSource& m_clock;

    std::uint32_t m_lastPeriodTick{0}; // when the last period ran
    std::uint32_t m_dueTick{0};        // when it was due: m_dueTick + m_dueFraction ms
    double m_dueFraction{0};

    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
};
