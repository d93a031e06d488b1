#include "CommandPipeServer.h"

#include "CommandQueue.h"
#include "ControllerCommand.h"
#include "DemoStageLog.h"
#include "MonotonicClock.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

using Vantrel::Platform::ElapsedTicks;
using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;
using Vantrel::Platform::TickSource;

namespace {

// How often the serving thread looks whether the server stops.
constexpr int kStopCheckMs = 200;
// Connections taken in one go before the waiting ones are read again.
constexpr int kAcceptBurst = 64;

const TickSource& SystemTicks() {
    static const TickSource ticks;
    return ticks;
}

} // namespace

CommandPipeServer::CommandPipeServer(CommandQueue& queue, DemoStageLog& log)
    : CommandPipeServer(queue, log, Limits{}, SystemTicks()) {}

CommandPipeServer::CommandPipeServer(CommandQueue& queue, DemoStageLog& log, Limits limits,
                                     const TickSource& clock)
    : m_queue(queue), m_limits(limits), m_clock(clock),
      m_log(log, clock, limits.logLinesPerSecond, "CommandPipeServer") {}

CommandPipeServer::~CommandPipeServer() {
    stop();
}

MessageSocketResult CommandPipeServer::start(const std::string& path) {
    if (m_thread.joinable())
        return MessageSocketResult::kInUse;
    const MessageSocketResult listened = m_listener.listen(path);
    if (listened != MessageSocketResult::kOk)
        return listened;
    m_stopping = false;
    m_thread = std::thread([this] { serve(); });
    return MessageSocketResult::kOk;
}

void CommandPipeServer::stop() {
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> hold(m_stopLock);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    m_thread.join();
    m_listener.close();
}

bool CommandPipeServer::pauseUnlessStopping(int ms) {
    std::unique_lock<std::mutex> hold(m_stopLock);
    return m_stopSignal.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
}

int CommandPipeServer::nextWaitMs(std::uint32_t now) const {
    int wait = kStopCheckMs;
    for (const Waiting& waiting : m_waiting) {
        const std::uint32_t spent = ElapsedTicks(waiting.acceptedAt, now);
        const std::uint32_t left = spent >= m_limits.readTimeoutMs ? 0 : m_limits.readTimeoutMs - spent;
        wait = std::min(wait, static_cast<int>(std::min<std::uint32_t>(left, kStopCheckMs)));
    }
    return wait;
}

void CommandPipeServer::serve() {
    std::vector<const MessageSocket*> watched;
    std::vector<bool> readable;
    while (!m_stopping.load()) {
        m_log.flush();
        watched.assign(1, &m_listener);
        for (const Waiting& waiting : m_waiting)
            watched.push_back(&waiting.socket);
        const MessageSocketResult ready =
            MessageSocket::waitReadable(watched, nextWaitMs(m_clock.milliseconds()), readable);
        if (ready == MessageSocketResult::kFailed) {
            if (pauseUnlessStopping(kStopCheckMs))
                break;
            continue;
        }
        // The waiting connections first, oldest first: a command that arrived is queued before any
        // connection accepted after it is read.
        const std::uint32_t now = m_clock.milliseconds();
        std::deque<Waiting> stillWaiting;
        for (std::size_t index = 0; index < m_waiting.size(); ++index) {
            Waiting& waiting = m_waiting[index];
            if (readable[index + 1])
                finish(waiting, Ending::kReadable);
            else if (ElapsedTicks(waiting.acceptedAt, now) >= m_limits.readTimeoutMs)
                finish(waiting, Ending::kTimedOut);
            else
                stillWaiting.push_back(std::move(waiting));
        }
        m_waiting.swap(stillWaiting);
        if (readable[0])
            acceptWaiting();
    }
    for (Waiting& waiting : m_waiting)
        finish(waiting, Ending::kStopping);
    m_waiting.clear();
}

void CommandPipeServer::acceptWaiting() {
    for (int count = 0; count < kAcceptBurst; ++count) {
        MessageSocket connection;
        const MessageSocketResult accepted = m_listener.accept(connection, 0);
        if (accepted == MessageSocketResult::kTimedOut)
            return;
        if (accepted == MessageSocketResult::kRefused) {
            m_log.write("CommandPipeServer refused a connection: the client runs as another user\n");
            continue;
        }
        if (accepted != MessageSocketResult::kOk) {
            // Out of descriptors or the like: try again a little later rather than spin.
            m_log.write(std::string("CommandPipeServer could not accept a connection: ") +
                        MessageSocketResultText(accepted) + "\n");
            pauseUnlessStopping(kStopCheckMs);
            return;
        }
        m_waiting.push_back(Waiting{std::move(connection), m_clock.milliseconds()});
        if (m_waiting.size() > m_limits.maxWaiting) {
            finish(m_waiting.front(), Ending::kCrowdedOut);
            m_waiting.pop_front();
        }
    }
}

void CommandPipeServer::finish(Waiting& waiting, Ending ending) {
    MessageSocket& socket = waiting.socket;
    socket.shutdownReceive();
    std::string message;
    const MessageSocketResult received = socket.receive(message, 0, kMaxMessage);
    if (received == MessageSocketResult::kOk) {
        take(message);
        if (socket.receive(message, 0, kMaxMessage) != MessageSocketResult::kClosed)
            m_log.write("CommandPipeServer dropped a further message: a connection carries one command\n");
    } else if (received == MessageSocketResult::kTooLarge) {
        m_log.write("CommandPipeServer dropped a command message longer than " + std::to_string(kMaxMessage) +
                    " bytes\n");
    } else if (ending == Ending::kTimedOut) {
        m_log.write("CommandPipeServer closed a connection that sent no command within " +
                    std::to_string(m_limits.readTimeoutMs) + " ms\n");
    } else if (ending == Ending::kCrowdedOut) {
        m_log.write("CommandPipeServer closed a connection that sent no command: more than " +
                    std::to_string(m_limits.maxWaiting) + " connections waited at once\n");
    }
    socket.close();
}

void CommandPipeServer::take(const std::string& message) {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size());
    const std::optional<ControllerCommand> command = ControllerCommand::fromBytes(bytes);
    if (!command) {
        m_log.write("CommandPipeServer dropped a command message of " + std::to_string(message.size()) +
                    " bytes: a command has 28\n");
        return;
    }
    if (!m_queue.append(*command))
        m_log.write("CommandPipeServer dropped command " + std::to_string(command->m_code) + ": " +
                    CommandQueue::kLockName + " was not obtained in time\n");
}
