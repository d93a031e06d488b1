#pragma once

#include "BoundedConnectionServer.h"
#include "MessageSocket.h"
#include "ThrottledLog.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class CommandQueue;
class DemoStageLog;

namespace Vantrel::Platform {
class TickSource;
}

// The server of the command pipe "KvCommandPipe". Each connection carries one 28-byte command: the
// server reads it, queues it and closes the connection, and the close is the client's proof that the
// command is queued. Nothing is written back; peers of another user are refused.
//
// One thread accepts and reads every connection, in accept order (BoundedConnectionServer), so no client
// can make the stage start threads. At most `maxWaiting` connections wait for their command at once (when
// another comes, the one that has waited longest is closed), each for at most `readTimeoutMs`. No command
// that was written before the close is lost: a client whose write comes later sees it fail. Log lines
// are throttled.
class CommandPipeServer : private Vantrel::Platform::BoundedConnectionServer::Handler {
public:
    static constexpr const char* kPipeName = "KvCommandPipe";
    static constexpr std::size_t kMaxMessage = 16384;

    struct Limits {
        std::size_t maxWaiting = 32;
        std::uint32_t readTimeoutMs = 1000;
        int logLinesPerSecond = 10;
    };

    // `clock` (the system's tick count unless given) times the read time-outs and the log budget.
    CommandPipeServer(CommandQueue& queue, DemoStageLog& log);
    CommandPipeServer(CommandQueue& queue, DemoStageLog& log, Limits limits,
                      const Vantrel::Platform::TickSource& clock);
    ~CommandPipeServer();
    CommandPipeServer(const CommandPipeServer&) = delete;
    CommandPipeServer& operator=(const CommandPipeServer&) = delete;

    // Listens at the path and starts serving; answers how the listen went (nothing starts unless kOk).
    Vantrel::Platform::MessageSocketResult start(const std::string& path);
    // Stops serving: the connections still waiting are read once more and closed, the thread ends.
    void stop();

private:
    using Ending = Vantrel::Platform::BoundedConnectionServer::Ending;

    bool readable(Vantrel::Platform::MessageSocket& connection) override;
    void ending(Vantrel::Platform::MessageSocket& connection, Ending why) override;
    void log(const std::string& line) override { m_log.write(line); }

    void serve();
    // Queues the command the connection sent (if any); `why` tells why it ends without one.
    void finish(Vantrel::Platform::MessageSocket& socket, std::optional<Ending> why);
    void take(const std::string& message);
    // Waits up to `ms` unless stop() comes first; true when stopping.
    bool pauseUnlessStopping(int ms);

    CommandQueue& m_queue;
    const Limits m_limits;
    ThrottledLog m_log;
    Vantrel::Platform::MessageSocket m_listener;
    Vantrel::Platform::BoundedConnectionServer m_connections;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
};
