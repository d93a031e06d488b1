#pragma once

#include "MessageSocket.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

namespace Vantrel::Platform {

// A Unix-domain stream server of one-line commands: a client sends a UTF-8 line ended by a line feed
// (a carriage return before it is dropped) and gets one reply line per command, in order. Each client
// has a thread of its own, so a command that waits holds up only its own client; a few clients are
// served at once and further ones are closed at once. Peers of another user are refused. A line longer
// than kMaxLine gets "error" and its client is dropped. Line ends inside a reply become blanks, so a
// reply stays one line.
class CommandLineServer {
public:
    static constexpr std::size_t kMaxLine = 65536;
    static constexpr std::size_t kMaxClients = 8;

    // The command, without its line end, to the reply. Called on the client's thread.
    using Handler = std::function<std::string(const std::string& command)>;

    explicit CommandLineServer(Handler handler);
    // Stops accepting, hangs up on every client and joins their threads; a handler that waits must
    // give up once callerHasHungUp answers true.
    ~CommandLineServer();
    CommandLineServer(const CommandLineServer&) = delete;
    CommandLineServer& operator=(const CommandLineServer&) = delete;

    // Listens at the path (MessageSocket::listen) and starts serving; kOk or why not.
    MessageSocketResult start(const std::string& path);
    // Before start: the user id whose peers are served (this process's effective user by default).
    void setAllowedPeerUid(uid_t uid) { m_listener.setAllowedPeerUid(uid); }
    // Clients being served now.
    std::size_t clientCount() const;

    // On a handler's thread: its client has hung up or the server stops; false on any other thread.
    static bool callerHasHungUp();

private:
    struct Client {
        MessageSocket socket;
        std::thread thread;
        std::atomic<bool> finished{false};
    };

    void acceptLoop();
    void serve(Client& client);
    // Joins and forgets the clients whose threads have ended.
    void reapFinished();

    Handler m_handler;
    MessageSocket m_listener;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_lock;
    std::list<std::unique_ptr<Client>> m_clients;
    std::thread m_acceptThread;
};

} // namespace Vantrel::Platform
