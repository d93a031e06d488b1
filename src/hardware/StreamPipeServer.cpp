/*
 * Runs the stream pipe on one thread: serve() makes sure the listener is up, then lets
 * m_connections run rounds that call back into readable() and ending(), which pass the connection
 * to m_reader and so to the queue. Other threads reach the loop only through m_stopping, the stop
 * signal and the atomic counter of ended streams. The process-wide server is a single pointer that
 * is set once and kept after a stop.
 */
#include "StreamPipeServer.h"

#include "HardwareLog.h"
#include "MainWindowClosed.h"
#include "MonotonicClock.h"
#include "SampleQueue.h"

#include <chrono>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;
using Vantrel::Platform::MessageSocketResultText;
using Vantrel::Platform::TickSource;

namespace {

// Never destroyed: the process's server reads it until the very end.
const TickSource& SystemTicks() {
    static const auto* ticks = new TickSource();
    return *ticks;
}

// More than a connection's buffer holds: the turns of reading a shut connection to its end.
constexpr int kEndingTurns = 64;

void ToHardwareLog(std::string_view text) {
    HardwareLog::write(std::string(text));
}

} // namespace

StreamPipeServer::StreamPipeServer(SampleQueue& queue, std::string path)
    : StreamPipeServer(queue, std::move(path), Limits{}, SystemTicks()) {}

// The reader's log callback and the connection server both use members of this object, so m_log
// and m_listener must stay declared ahead of the members that use them.
StreamPipeServer::StreamPipeServer(SampleQueue& queue, std::string path, Limits limits, const TickSource& clock)
    : m_path(std::move(path)), m_limits(limits),
      m_log(ToHardwareLog, clock, limits.logLinesPerSecond, "StreamPipeServer"),
      m_reader(queue, [this](const std::string& line) { m_log.write(line); }),
      m_connections(m_listener, *this, {limits.maxOpen, limits.idleTimeoutMs}, clock, "StreamPipeServer") {}

StreamPipeServer::~StreamPipeServer() {
    stop();
}

StreamPipeServer*& StreamPipeServer::processServer() {
    // Never destroyed: the server may still queue samples while the program ends.
    static StreamPipeServer* server = nullptr;
    return server;
}

bool StreamPipeServer::startOnce() {
    StreamPipeServer*& server = processServer();
    if (server)
        return false;
    server = new StreamPipeServer(SampleQueue::pipeQueue(), MessageSocket::pipePath(kPipeName));
    server->start();
    return true;
}

void StreamPipeServer::stopProcessServer() {
    // The pointer is kept after the stop, which is why a later startOnce() answers false.
    if (StreamPipeServer* const server = processServer())
        server->stop();
}

std::uint64_t StreamPipeServer::processStreamsEnded() {
    const StreamPipeServer* const server = processServer();
    return server ? server->streamsEnded() : 0;
}

void StreamPipeServer::start() {
    // A thread that has ended by itself is still joinable until stop() joins it, so start() does
    // nothing in that case too.
    if (m_serverThread.joinable())
        return;
    m_stopping = false;
    m_serverThread = std::thread([this] { serve(); });
}

void StreamPipeServer::stop() {
    if (!m_serverThread.joinable())
        return;
    {
        // Holding the lock while setting the flag keeps the change from falling between the
        // waiter's test of it and its sleep, where the notification would be lost.
        const std::lock_guard<std::mutex> hold(m_stopLock);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    m_serverThread.join();
    // Closed only after the join, because the server thread uses the listener until it ends.
    m_listener.close();
}

bool StreamPipeServer::shouldEnd() const {
    return m_stopping.load() || gMainWindowClosed.load();
}

bool StreamPipeServer::pauseUnlessEnding(int ms) {
    std::unique_lock<std::mutex> hold(m_stopLock);
    // Only stop() cuts the wait short. The closing of the main window is noticed when the time has
    // run out, up to 1000 ms later in the listen pause.
    m_stopSignal.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
    return shouldEnd();
}

// A pipe held by another server, or a runtime folder that cannot be used, may come right later: try
// again after a pause instead of spinning.
bool StreamPipeServer::listenOrPause() {
    const MessageSocketResult listened = m_listener.listen(m_path);
    if (listened == MessageSocketResult::kOk) {
        // A success arms the log again, so each new run of failures gets one line.
        m_listenFailureLogged = false;
        return true;
    }
    if (!m_listenFailureLogged)
        m_log.write("StreamPipeServer could not serve " + m_path + ": " + MessageSocketResultText(listened) +
                    "; trying again\n");
    m_listenFailureLogged = true;
    pauseUnlessEnding(kListenRetryMs);
    return false;
}

void StreamPipeServer::serve() {
    while (!shouldEnd()) {
        m_log.flush();
        // After a failed listen the pause is already over, and continuing tests for the end before
        // the next try.
        if (!m_listener.isListening() && !listenOrPause())
            continue;
        // A round that reports failure is followed by a 200 ms pause, so repeated failures do not
        // spin.
        if (!m_connections.serveRound(kStopCheckMs))
            pauseUnlessEnding(kStopCheckMs);
    }
    // Runs on the server thread, so stop() returns only after the open connections have been
    // ended.
    m_connections.endAll();
}

bool StreamPipeServer::readable(MessageSocket& connection) {
    if (m_reader.readAvailable(connection))
        return true;
    m_log.write("StreamPipeServer: the stage closed its connection\n");
    // Counted only here; connections that the server ends itself go through ending() and leave the
    // count alone.
    m_streamsEnded.fetch_add(1);
    return false;
}

// Reads at most 64 turns of 256 messages, 16384 in all, and stops early once the reader reports
// the end. A reason other than the two below is drained the same way but not logged.
void StreamPipeServer::ending(MessageSocket& connection, Ending why) {
    // The receiving side is shut: what the stage sent before is read to the end and queued.
    for (int turn = 0; turn < kEndingTurns && m_reader.readAvailable(connection); ++turn) {
    }
    if (why == Ending::kTimedOut)
        m_log.write("StreamPipeServer closed a connection that sent nothing for " +
                    std::to_string(m_limits.idleTimeoutMs) + " ms\n");
    else if (why == Ending::kCrowdedOut)
        m_log.write("StreamPipeServer closed the connection idle longest: more than " +
                    std::to_string(m_limits.maxOpen) + " were open at once\n");
}
