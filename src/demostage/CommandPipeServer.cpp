#include "CommandPipeServer.h"

#include "CommandQueue.h"
#include "ControllerCommand.h"
#include "DemoStageLog.h"

#include <chrono>
#include <cstdint>
#include <span>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

namespace {

// How often a waiting thread looks whether the server stops; it sleeps in between.
constexpr int kStopCheckMs = 200;

} // namespace

CommandPipeServer::CommandPipeServer(CommandQueue& queue, DemoStageLog& log) : m_queue(queue), m_log(log) {}

CommandPipeServer::~CommandPipeServer() {
    stop();
}

MessageSocketResult CommandPipeServer::start(const std::string& path) {
    if (m_acceptThread.joinable())
        return MessageSocketResult::kInUse;
    const MessageSocketResult listened = m_listener.listen(path);
    if (listened != MessageSocketResult::kOk)
        return listened;
    m_stopping = false;
    m_acceptThread = std::thread([this] { acceptConnections(); });
    return MessageSocketResult::kOk;
}

void CommandPipeServer::stop() {
    if (!m_acceptThread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> hold(m_stopLock);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    m_acceptThread.join();
    for (Reader& reader : m_readers)
        reader.m_thread.join();
    m_readers.clear();
    m_listener.close();
}

bool CommandPipeServer::pauseUnlessStopping(int ms) {
    std::unique_lock<std::mutex> hold(m_stopLock);
    return m_stopSignal.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
}

void CommandPipeServer::acceptConnections() {
    while (!m_stopping.load()) {
        joinFinishedReaders();
        MessageSocket connection;
        const MessageSocketResult accepted = m_listener.accept(connection, kStopCheckMs);
        if (accepted == MessageSocketResult::kTimedOut)
            continue;
        if (accepted == MessageSocketResult::kRefused) {
            m_log.write("CommandPipeServer refused a connection: the client runs as another user\n");
            continue;
        }
        if (accepted != MessageSocketResult::kOk) {
            // Out of descriptors or the like: try again a little later rather than spin.
            if (pauseUnlessStopping(kStopCheckMs))
                return;
            continue;
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread reader([this, done, socket = std::move(connection)]() mutable {
            readCommand(std::move(socket));
            done->store(true);
        });
        m_readers.push_back(Reader{std::move(reader), std::move(done)});
    }
}

void CommandPipeServer::joinFinishedReaders() {
    for (auto reader = m_readers.begin(); reader != m_readers.end();) {
        if (!reader->m_done->load()) {
            ++reader;
            continue;
        }
        reader->m_thread.join();
        reader = m_readers.erase(reader);
    }
}

void CommandPipeServer::readCommand(MessageSocket connection) {
    // One command per connection: read it, queue it, close. The close is the client's proof that its
    // command is queued, so commands sent one after the other are queued in that order.
    std::string message;
    MessageSocketResult received = MessageSocketResult::kTimedOut;
    while (received == MessageSocketResult::kTimedOut && !m_stopping.load())
        received = connection.receive(message, kStopCheckMs, kMaxMessage);
    if (received == MessageSocketResult::kTooLarge)
        m_log.write("CommandPipeServer dropped a command message longer than " + std::to_string(kMaxMessage) +
                    " bytes\n");
    if (received != MessageSocketResult::kOk)
        return;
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
