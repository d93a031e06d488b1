/*
 * Runs a thread that repeats turn: one queued command, then the period work if it is due, then a
 * wait for the time turn returned or until a command comes. The due time is a whole tick plus a
 * fraction below 1 ms, so periods that are not whole milliseconds do not drift. stop sets the flag
 * before it wakes the queue, so the woken thread sees it and can be joined.
 */
#include "StreamLoop.h"

#include "CommandQueue.h"
#include "GuardedController.h"
#include "MonotonicClock.h"
#include "SampleSink.h"

#include <chrono>
#include <cmath>
#include <optional>

using Vantrel::Platform::ElapsedTicks;

StreamLoop::StreamLoop(GuardedController& controller, CommandQueue& queue, SampleSink& sink,
                       const Vantrel::Platform::TickSource& clock)
    : m_controller(controller), m_queue(queue), m_sink(sink), m_clock(clock) {
    restart(m_clock.milliseconds());
}

StreamLoop::~StreamLoop() {
    stop();
}

void StreamLoop::restart(std::uint32_t now) {
    m_lastPeriodTick = now;
    m_dueTick = now;
    m_dueFraction = 0;
}

std::uint32_t StreamLoop::turn(std::uint32_t now) {
    if (!m_queue.looksEmpty()) {
        if (const std::optional<ControllerCommand> command = m_queue.takeOldest())
            m_controller.with([&](EmulatedController& controller) { controller.performCommand(*command); });
    }
    double periodMs = 0;
    const std::optional<StreamMessage> sample =
        m_controller.with([&](EmulatedController& controller) -> std::optional<StreamMessage> {
            // Read after the command has run, so a period changed by that command already counts
            // in this turn.
            periodMs = controller.streamingPeriodMs();
            if (!periodDue(now, periodMs))
                return std::nullopt;
            // Gets the real span since the last period, so m_lastPeriodTick may move only after
            // this call.
            controller.doPeriodActions(m_lastPeriodTick, now);
            m_lastPeriodTick = now;
            advanceSchedule(now, periodMs);
            return controller.takeSample(now);
        });
    if (sample)
        m_sink.send(*sample);
    return untilDue(now, periodMs);
}

bool StreamLoop::periodDue(std::uint32_t now, double periodMs) const {
    return ElapsedTicks(m_dueTick, now) >= m_dueFraction + periodMs;
}

void StreamLoop::advanceSchedule(std::uint32_t now, double periodMs) {
    const double next = m_dueFraction + periodMs;
    // With a period of 2.5 ms due from tick 100 and now at 103, the lag is 3 - 2.5 = 0.5, so the
    // base moves to tick 102 plus 0.5. At 105 the lag is 2.5, a whole period, and the schedule
    // starts again at 105.
    if (ElapsedTicks(m_dueTick, now) - next >= periodMs) {
        m_dueTick = now;
        m_dueFraction = 0;
        return;
    }
    const auto whole = static_cast<std::uint32_t>(next);
    m_dueTick += whole;
    m_dueFraction = next - whole;
}

std::uint32_t StreamLoop::untilDue(std::uint32_t now, double periodMs) const {
    const double remaining = m_dueFraction + periodMs - ElapsedTicks(m_dueTick, now);
    // Rounded up: 0.4 ms left gives 1, where a wait of 0 would make the thread spin until the
    // period is due.
    return remaining <= 0 ? 0 : static_cast<std::uint32_t>(std::ceil(remaining));
}

void StreamLoop::start() {
    if (m_thread.joinable())
        return;
    m_stopping = false;
    // Done before the thread exists, since turn changes the same schedule fields without a lock.
    restart(m_clock.milliseconds());
    m_thread = std::thread([this] { run(); });
}

void StreamLoop::stop() {
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    m_queue.wake();
    m_thread.join();
}

void StreamLoop::run() {
    while (!m_stopping.load()) {
        const std::uint32_t wait = turn(m_clock.milliseconds());
        if (m_stopping.load())
            return;
        // The next command runs in the next turn at once; otherwise sleep until one comes or a period is due.
        if (m_queue.looksEmpty())
            m_queue.waitForCommand(std::chrono::milliseconds(wait));
    }
}
