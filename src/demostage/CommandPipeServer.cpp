/*
 * Turns messages arriving on a listening socket into queued commands. The serving thread runs
 * rounds of m_connections, which calls back into readable or ending; both lead to finish, which
 * receives without waiting, and from there to take, which decodes the bytes and appends them to
 * the queue. Only the stop flag, its lock and its signal pass between stop and that thread.
 * m_thread itself has no guard, so start and stop must not run at the same time.
 */
#include "CommandPipeServer.h"

#include "CommandQueue.h"
#include "ControllerCommand.h"
#include "DemoStageLog.h"
#include "MonotonicClock.h"

#include <chrono>
#include <cstdint>
#include <span>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;
using Vantrel::Platform::TickSource;

namespace {

// How often the serving thread looks whether the server stops.
constexpr int kStopCheckMs = 200;

const TickSource& SystemTicks() {
    static const TickSource ticks;
    return ticks;
}

} // namespace

CommandPipeServer::CommandPipeServer(CommandQueue& queue, DemoStageLog& log)
    : CommandPipeServer(queue, log, Limits{}, SystemTicks()) {}

CommandPipeServer::CommandPipeServer(CommandQueue& queue, DemoStageLog& log, Limits limits,
                                     const TickSource& clock)
    : m_queue(queue), m_limits(limits),
      m_log(log, clock, limits.logLinesPerSecond, "CommandPipeServer"),
      m_connections(m_listener, *this, {limits.maxWaiting, limits.readTimeoutMs}, clock, "CommandPipeServer") {}

CommandPipeServer::~CommandPipeServer() {
    stop();
}

MessageSocketResult CommandPipeServer::start(const std::string& path) {
    if (m_thread.joinable())
        return MessageSocketResult::kInUse;
    const MessageSocketResult listened = m_listener.listen(path);
    if (listened != MessageSocketResult::kOk)
        return listened;
    // Cleared before the thread exists: after an earlier stop the flag is still true, and serve
    // would end at once.
    m_stopping = false;
    m_thread = std::thread([this] { serve(); });
    return MessageSocketResult::kOk;
}

void CommandPipeServer::stop() {
    if (!m_thread.joinable())
        return;
    {
        // The flag changes under the lock so that the serving thread cannot test it, miss the
        // notification and then sleep out its pause.
        const std::lock_guard<std::mutex> hold(m_stopLock);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    // The join comes before the close because the serving thread still uses the listener through
    // m_connections, up to endAll.
    m_thread.join();
    m_listener.close();
}

bool CommandPipeServer::pauseUnlessStopping(int ms) {
    std::unique_lock<std::mutex> hold(m_stopLock);
    return m_stopSignal.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
}

void CommandPipeServer::serve() {
    while (!m_stopping.load()) {
        m_log.flush();
        // A round that answers false is followed by a pause of up to 200 ms, which keeps repeated
        // failures from spinning. The stop signal cuts short this pause, not the round.
        if (!m_connections.serveRound(kStopCheckMs) && pauseUnlessStopping(kStopCheckMs))
            break;
    }
    m_connections.endAll();
}

bool CommandPipeServer::readable(MessageSocket& connection) {
    // Receiving is shut down before the read, so a command arriving too late fails at the client
    // instead of being lost unread.
    connection.shutdownReceive();
    finish(connection, std::nullopt);
    return false;
}

void CommandPipeServer::ending(MessageSocket& connection, Ending why) {
    finish(connection, why);
}

void CommandPipeServer::finish(MessageSocket& socket, std::optional<Ending> why) {
    std::string message;
    // The read comes before any look at the reason: a command that arrived just as its connection
    // timed out is still queued, and no time-out is logged.
    const MessageSocketResult received = socket.receive(message, 0, kMaxMessage);
    if (received == MessageSocketResult::kOk) {
        take(message);
        if (socket.receive(message, 0, kMaxMessage) != MessageSocketResult::kClosed)
            m_log.write("CommandPipeServer dropped a further message: a connection carries one command\n");
    } else if (received == MessageSocketResult::kTooLarge) {
        m_log.write("CommandPipeServer dropped a command message longer than " + std::to_string(kMaxMessage) +
                    " bytes\n");
    } else if (why == Ending::kTimedOut) {
        m_log.write("CommandPipeServer closed a connection that sent no command within " +
                    std::to_string(m_limits.readTimeoutMs) + " ms\n");
    } else if (why == Ending::kCrowdedOut) {
        m_log.write("CommandPipeServer closed a connection that sent no command: more than " +
                    std::to_string(m_limits.maxWaiting) + " connections waited at once\n");
    }
}

void CommandPipeServer::take(const std::string& message) {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size());
    const std::optional<ControllerCommand> command = ControllerCommand::fromBytes(bytes);
    if (!command) {
        m_log.write("CommandPipeServer dropped a command message of " + std::to_string(message.size()) +
                    " bytes: a command has 28\n");
        return;
    }
    // The append may block for the queue's whole lock wait, and no other connection is served
    // meanwhile.
    if (!m_queue.append(*command))
        m_log.write("CommandPipeServer dropped command " + std::to_string(command->m_code) + ": " +
                    CommandQueue::kLockName + " was not obtained in time\n");
}
