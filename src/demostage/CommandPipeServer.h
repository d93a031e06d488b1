#pragma once

#include "MessageSocket.h"
#include "ThrottledLog.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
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
// One thread accepts and reads every connection, in accept order, so no client can make the stage start
// threads. At most `maxWaiting` connections wait for their command at once (when another comes, the one
// that has waited longest is closed), each for at most `readTimeoutMs`. A connection is closed only after
// its receiving side is shut and what it already sent is read, so no command that was written before the
// close is lost: a client whose write comes later sees it fail. Log lines are throttled.
class CommandPipeServer {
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
    struct Waiting {
        Vantrel::Platform::MessageSocket socket;
        std::uint32_t acceptedAt = 0;
    };
    enum class Ending { kReadable, kTimedOut, kCrowdedOut, kStopping };

    void serve();
    void acceptWaiting();
    // Shuts the connection's receiving side, queues the command it sent (if any) and closes it.
    void finish(Waiting& waiting, Ending ending);
    void take(const std::string& message);
    int nextWaitMs(std::uint32_t now) const;
    // Waits up to `ms` unless stop() comes first; true when stopping.
    bool pauseUnlessStopping(int ms);

    CommandQueue& m_queue;
    const Limits m_limits;
    const Vantrel::Platform::TickSource& m_clock;
    ThrottledLog m_log;
    Vantrel::Platform::MessageSocket m_listener;
    std::thread m_thread;
    std::deque<Waiting> m_waiting; // accept order; the serving thread's own
    std::atomic<bool> m_stopping{false};
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
};
