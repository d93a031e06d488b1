#pragma once

#include "ControllerCommand.h"
#include "NamedMutex.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

// The commands received from the main program, oldest first, until the stream thread runs them. The
// queue itself is guarded by the named mutex "CommandsMessagesLock"; a separate signal wakes the stream
// thread when a command arrives, so it never has to poll for one.
class CommandQueue {
public:
    static constexpr const char* kLockName = "CommandsMessagesLock";
    static constexpr std::uint32_t kLockWaitMs = 10000;
    static constexpr std::int32_t kStopNowCode = 1004;

    explicit CommandQueue(std::uint32_t lockWaitMs = kLockWaitMs);

    // Appends a copy of the command; a stop-now command first discards every command still waiting.
    // False when the lock was not obtained in time: the command is dropped.
    bool append(const ControllerCommand& command);

    // Removes and answers the oldest command; nothing when the queue is empty or the lock was not
    // obtained in time.
    std::optional<ControllerCommand> takeOldest();

    // Read without the lock: whether taking a command is worth the lock.
    bool looksEmpty() const { return m_size.load() == 0; }

    // Returns when a command waits, wake() was called, or the time-out passed, whichever comes first.
    void waitForCommand(std::chrono::milliseconds timeout);
    // Ends the current or the next wait early, once.
    void wake();

private:
    Vantrel::Platform::NamedMutex m_lock{kLockName};
    const std::uint32_t m_lockWaitMs;
    std::deque<ControllerCommand> m_commands;
    std::atomic<std::size_t> m_size{0};

    std::mutex m_signalLock;
    std::condition_variable m_signal;
    bool m_woken{false};
};
