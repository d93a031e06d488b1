#pragma once

#include "MessageSocket.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class SampleQueue;

// The server of the stream pipe "KvStreamMessagePipe", on which the demonstration stage delivers its
// samples. One thread listens and accepts; each connection gets a StreamPipeReader thread that queues
// its 64-byte samples in the order they arrive until the stage closes it. Peers of another user are
// refused. A listen that fails (another server holds the pipe, the runtime folder is unusable) is
// logged once and tried again after a pause. The threads end when the main window has closed or the
// server is stopped.
class StreamPipeServer {
public:
    static constexpr const char* kPipeName = "KvStreamMessagePipe";
    // How often a waiting thread looks whether it should end, and the pause before listening again.
    static constexpr int kStopCheckMs = 200;
    static constexpr int kListenRetryMs = 1000;

    StreamPipeServer(SampleQueue& queue, std::string path);
    // Stops and waits for the threads.
    ~StreamPipeServer();
    StreamPipeServer(const StreamPipeServer&) = delete;
    StreamPipeServer& operator=(const StreamPipeServer&) = delete;

    // Starts the server thread (once).
    void start();
    // Ends accepting and reading and waits for the threads.
    void stop();

    // Starts the process's one server on the pipe queue, unless it was started before; true when this
    // call started it. The server lives until the process ends.
    static bool startOnce();
    // Ends the process's server, if it runs, and waits for its threads; it is not started again.
    static void stopProcessServer();

private:
    static StreamPipeServer*& processServer();

    struct Reader {
        std::thread m_thread;
        std::shared_ptr<std::atomic<bool>> m_done;
    };

    bool ending() const;
    void serve();
    bool listenOrPause();
    void joinFinishedReaders();
    // Waits up to `ms` unless stop() comes first; true when ending.
    bool pauseUnlessEnding(int ms);

    SampleQueue& m_queue;
    const std::string m_path;
    Vantrel::Platform::MessageSocket m_listener;
    bool m_listenFailureLogged{false};
    std::thread m_serverThread;
    std::list<Reader> m_readers; // touched by the server thread only, and by stop() after joining it
    std::atomic<bool> m_stopping{false};
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
};
