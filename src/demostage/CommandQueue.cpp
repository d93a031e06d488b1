/*
 * Hands commands from the threads that append to the one that takes them. The named mutex guards
 * m_commands, while m_signalLock guards m_woken and the sleep. m_size mirrors the deque's length,
 * so a waiter can test for work without the named mutex.
 */
#include "CommandQueue.h"

using Vantrel::Platform::NamedMutexHold;

CommandQueue::CommandQueue(std::uint32_t lockWaitMs) : m_lockWaitMs(lockWaitMs) {}

bool CommandQueue::append(const ControllerCommand& command) {
    {
        const NamedMutexHold hold(m_lock, m_lockWaitMs);
        if (!hold.held())
            return false;
        // With two commands waiting, a 1004 leaves a queue of one: itself.
        if (command.m_code == kStopNowCode)
            m_commands.clear();
        m_commands.push_back(command);
        m_size.store(m_commands.size());
    }
    // Taken before notifying, so a waiter that has just found the queue empty cannot miss the signal.
    const std::lock_guard<std::mutex> signal(m_signalLock);
    m_signal.notify_all();
    return true;
}

std::optional<ControllerCommand> CommandQueue::takeOldest() {
    const NamedMutexHold hold(m_lock, m_lockWaitMs);
    if (!hold.held() || m_commands.empty())
        return std::nullopt;
    const ControllerCommand oldest = m_commands.front();
    m_commands.pop_front();
    m_size.store(m_commands.size());
    return oldest;
}

void CommandQueue::waitForCommand(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> signal(m_signalLock);
    // The flag is tested before sleeping, so a wake() made earlier ends this wait at once.
    m_signal.wait_for(signal, timeout, [this] { return m_woken || m_size.load() != 0; });
    m_woken = false;
}

void CommandQueue::wake() {
    const std::lock_guard<std::mutex> signal(m_signalLock);
    m_woken = true;
    m_signal.notify_all();
}
