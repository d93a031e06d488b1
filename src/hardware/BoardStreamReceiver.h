#pragma once

#include "SampleQueue.h"
#include "VntAxis.h"

#include <cstdint>

namespace Vantrel::Platform {
class TickSource;
}

// Turns the board's stream records into samples on a queue: the fields the program reads, the velocity
// over the controller's clock, and a log line when the status changes. Runs on the board library's
// reader thread; its state is touched by that thread alone.
class BoardStreamReceiver {
public:
    // The ticks time the "received" log line (at most one a second); not owned. A record waits at most
    // `lockTimeoutMs` for the queue's lock.
    BoardStreamReceiver(SampleQueue& queue, const Vantrel::Platform::TickSource& ticks,
                        std::uint32_t lockTimeoutMs = SampleQueue::kLockTimeoutMs);

    // One record; false when the queue's lock was not had in time (the sample is dropped and logged).
    bool push(const AxisStreamRecord& record);

    // The process's receiver over the board queue.
    static BoardStreamReceiver& board();

private:
    float velocityOf(const AxisStreamRecord& record);

    SampleQueue& m_queue;
    const Vantrel::Platform::TickSource& m_ticks;
    const std::uint32_t m_lockTimeoutMs;
    std::int32_t m_previousTime = 0;
    float m_previousPosition = 0;
    float m_velocity = 0;
    std::uint16_t m_loggedStatus = 0;
    std::uint32_t m_lastReceivedLog = 0;
    bool m_receivedLogged = false;
};

// The stream callback handed to the board library.
void PushStreamPacket(AxisStreamRecord* record);
