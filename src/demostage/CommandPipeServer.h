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

class CommandQueue;
class DemoStageLog;

// The server of the command pipe "KvCommandPipe": one thread accepts connections, and one reader thread
// per connection reads the connection's one 28-byte command, queues it and closes the connection.
// Peers of another user are refused; nothing is written back.
class CommandPipeServer {
public:
    static constexpr const char* kPipeName = "KvCommandPipe";
    static constexpr std::size_t kMaxMessage = 16384;

    CommandPipeServer(CommandQueue& queue, DemoStageLog& log);
    ~CommandPipeServer();
    CommandPipeServer(const CommandPipeServer&) = delete;
    CommandPipeServer& operator=(const CommandPipeServer&) = delete;

    // Listens at the path and starts accepting; answers how the listen went (nothing starts unless kOk).
    Vantrel::Platform::MessageSocketResult start(const std::string& path);
    // Stops accepting and reading, and waits for the threads.
    void stop();

private:
    struct Reader {
        std::thread m_thread;
        std::shared_ptr<std::atomic<bool>> m_done;
    };

    void acceptConnections();
    void readCommand(Vantrel::Platform::MessageSocket connection);
    void joinFinishedReaders();
    // Waits up to `ms` unless stop() comes first; true when stopping.
    bool pauseUnlessStopping(int ms);

    CommandQueue& m_queue;
    DemoStageLog& m_log;
    Vantrel::Platform::MessageSocket m_listener;
    std::thread m_acceptThread;
    std::list<Reader> m_readers; // touched by the accept thread only, and by stop() after joining it
    std::atomic<bool> m_stopping{false};
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
};
