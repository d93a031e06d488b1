#include "StreamPipeServer.h"

#include "HardwareLog.h"
#include "MainWindowClosed.h"
#include "SampleQueue.h"
#include "StreamPipeReader.h"

#include <chrono>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;
using Vantrel::Platform::MessageSocketResultText;

StreamPipeServer::StreamPipeServer(SampleQueue& queue, std::string path)
    : m_queue(queue), m_path(std::move(path)) {}

StreamPipeServer::~StreamPipeServer() {
    stop();
}

StreamPipeServer*& StreamPipeServer::processServer() {
    // Never destroyed: readers may still queue samples while the program ends.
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
    if (StreamPipeServer* const server = processServer())
        server->stop();
}

void StreamPipeServer::start() {
    if (m_serverThread.joinable())
        return;
    m_stopping = false;
    m_serverThread = std::thread([this] { serve(); });
}

void StreamPipeServer::stop() {
    if (!m_serverThread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> hold(m_stopLock);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    m_serverThread.join();
    for (Reader& reader : m_readers)
        reader.m_thread.join();
    m_readers.clear();
    m_listener.close();
}

bool StreamPipeServer::ending() const {
    return m_stopping.load() || gMainWindowClosed.load();
}

bool StreamPipeServer::pauseUnlessEnding(int ms) {
    std::unique_lock<std::mutex> hold(m_stopLock);
    m_stopSignal.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
    return ending();
}

// A pipe held by another server, or a runtime folder that cannot be used, may come right later: try
// again after a pause instead of spinning.
bool StreamPipeServer::listenOrPause() {
    const MessageSocketResult listened = m_listener.listen(m_path);
    if (listened == MessageSocketResult::kOk) {
        m_listenFailureLogged = false;
        return true;
    }
    if (!m_listenFailureLogged)
        HardwareLog::write("StreamPipeServer could not serve " + m_path + ": " +
                           MessageSocketResultText(listened) + "; trying again\n");
    m_listenFailureLogged = true;
    pauseUnlessEnding(kListenRetryMs);
    return false;
}

void StreamPipeServer::serve() {
    while (!ending()) {
        joinFinishedReaders();
        if (!m_listener.isListening() && !listenOrPause())
            continue;
        MessageSocket connection;
        const MessageSocketResult accepted = m_listener.accept(connection, kStopCheckMs);
        if (accepted == MessageSocketResult::kTimedOut)
            continue;
        if (accepted == MessageSocketResult::kRefused) {
            HardwareLog::write("StreamPipeServer refused a connection: the client runs as another user\n");
            continue;
        }
        if (accepted != MessageSocketResult::kOk) {
            // Out of descriptors or the like: try again a little later.
            pauseUnlessEnding(kStopCheckMs);
            continue;
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread reader([this, done, socket = std::move(connection)]() mutable {
            StreamPipeReader(std::move(socket), m_queue).run([this] { return ending(); }, kStopCheckMs);
            done->store(true);
        });
        m_readers.push_back(Reader{std::move(reader), std::move(done)});
    }
}

void StreamPipeServer::joinFinishedReaders() {
    for (auto reader = m_readers.begin(); reader != m_readers.end();) {
        if (!reader->m_done->load()) {
            ++reader;
            continue;
        }
        reader->m_thread.join();
        reader = m_readers.erase(reader);
    }
}
