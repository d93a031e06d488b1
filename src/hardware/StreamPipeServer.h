#pragma once

#include "BoundedConnectionServer.h"
#include "LineThrottle.h"
#include "MessageSocket.h"
#include "StreamPipeReader.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class SampleQueue;

namespace Vantrel::Platform {
class TickSource;
}

// The server of the stream pipe "KvStreamMessagePipe", on which the demonstration stage delivers its
// samples. One thread listens, accepts and reads every connection (BoundedConnectionServer), queueing
// each connection's 64-byte samples in the order they arrive, so no client can make the program start
// threads: at most `maxOpen` connections are open at once (when another comes, the one idle longest is
// closed) and one that sends nothing for `idleTimeoutMs` is closed; the stage connects again with its
// next sample, and nothing it sent before a close is lost. Peers of another user are refused. A listen
// that fails (another server holds the pipe, the runtime folder is unusable) is logged once and tried
// again after a pause. Log lines are throttled. The thread ends when the main window has closed or the
// server is stopped.
class StreamPipeServer : private Vantrel::Platform::BoundedConnectionServer::Handler {
public:
    static constexpr const char* kPipeName = "KvStreamMessagePipe";
    // How often the thread looks whether it should end, and the pause before listening again.
    static constexpr int kStopCheckMs = 200;
    static constexpr int kListenRetryMs = 1000;

    struct Limits {
        std::size_t maxOpen = 16;
        std::uint32_t idleTimeoutMs = 5000;
        int logLinesPerSecond = 10;
    };

    // `clock` (the system's tick count unless given) times the idle time-outs and the log budget.
    StreamPipeServer(SampleQueue& queue, std::string path);
    StreamPipeServer(SampleQueue& queue, std::string path, Limits limits,
                     const Vantrel::Platform::TickSource& clock);
    // Stops and waits for the thread.
    ~StreamPipeServer();
    StreamPipeServer(const StreamPipeServer&) = delete;
    StreamPipeServer& operator=(const StreamPipeServer&) = delete;

    // Starts the server thread (once).
    void start();
    // Ends accepting and reading (what the open connections sent is still queued) and waits for the
    // thread.
    void stop();

    // Starts the process's one server on the pipe queue, unless it was started before; true when this
    // call started it. The server lives until the process ends.
    static bool startOnce();
    // Ends the process's server, if it runs, and waits for its thread; it is not started again.
    static void stopProcessServer();

    // How many connections their peer has closed so far. The stage keeps its connection open while it
    // runs, so a close means the stage has gone.
    std::uint64_t streamsEnded() const { return m_streamsEnded.load(); }
    // The same for the process's server; 0 before it was started.
    static std::uint64_t processStreamsEnded();

private:
    using Ending = Vantrel::Platform::BoundedConnectionServer::Ending;

    static StreamPipeServer*& processServer();

    bool readable(Vantrel::Platform::MessageSocket& connection) override;
    void ending(Vantrel::Platform::MessageSocket& connection, Ending why) override;
    void log(const std::string& line) override { m_log.write(line); }

    bool shouldEnd() const;
    void serve();
    bool listenOrPause();
    // Waits up to `ms` unless stop() comes first; true when ending.
    bool pauseUnlessEnding(int ms);

    const std::string m_path;
    const Limits m_limits;
    Vantrel::Platform::LineThrottle m_log;
    StreamPipeReader m_reader;
    Vantrel::Platform::MessageSocket m_listener;
    Vantrel::Platform::BoundedConnectionServer m_connections;
    bool m_listenFailureLogged{false};
    std::thread m_serverThread;
    std::atomic<bool> m_stopping{false};
    std::atomic<std::uint64_t> m_streamsEnded{0};
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
};
