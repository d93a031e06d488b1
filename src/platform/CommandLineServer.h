#pragma once

#include "MessageSocket.h"
#include "MonotonicClock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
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
// has a thread of its own, so a command that waits holds up only its own client. At most `maxClients`
// are served at once, and idle clients cannot keep others out: a client that sends no whole line for
// `idleTimeoutMs` is closed, and a newcomer that finds every place taken gets the place of the client
// idle longest. A client is idle only while it is asked for nothing: from its line until its reply has
// gone (a "listen" waiting for its message, say) it is never closed. When every place has a command
// running, the newcomer is closed. Peers of another user are refused. A line longer than kMaxLine gets
// "error" and its client is dropped. Line ends inside a reply become blanks, so a reply stays one line.
class CommandLineServer {
public:
    static constexpr std::size_t kMaxLine = 65536;

    struct Limits {
        std::size_t maxClients = 8;
        std::uint32_t idleTimeoutMs = 60000;
    };

    // The command, without its line end, to the reply. Called on the client's thread.
    using Handler = std::function<std::string(const std::string& command)>;

    explicit CommandLineServer(Handler handler);
    // `clock` (not owned; the system's tick count when null) times the idle time-out.
    CommandLineServer(Handler handler, Limits limits, const TickSource* clock);
    // Stops accepting, hangs up on every client and joins their threads; a handler that waits must
    // give up once callerHasHungUp answers true.
    ~CommandLineServer();
    CommandLineServer(const CommandLineServer&) = delete;
    CommandLineServer& operator=(const CommandLineServer&) = delete;

    // Listens at the path (MessageSocket::listen) and starts serving; kOk or why not.
    MessageSocketResult start(const std::string& path);
    // Before start: the user id whose peers are served (this process's effective user by default).
    void setAllowedPeerUid(uid_t uid) { m_listener.setAllowedPeerUid(uid); }
    // Clients being served now (one closed for a newcomer counts until its thread has ended).
    std::size_t clientCount() const;

    // On a handler's thread: its client has hung up or the server stops; false on any other thread.
    static bool callerHasHungUp();

private:
    // Only the client's own thread moves a client between idle and busy; the accept thread moves an idle
    // one to dropped, and the client's thread then closes it. So no socket is touched by two threads.
    enum class ClientState { kIdle, kBusy, kDropped };
    struct Client {
        MessageSocket socket;
        std::thread thread;
        std::atomic<ClientState> state{ClientState::kIdle};
        std::atomic<std::uint32_t> idleSince{0};
        std::atomic<bool> finished{false};
    };

    void acceptLoop();
    // With m_lock held: whether a newcomer may be served, dropping the client idle longest when needed.
    bool makeRoom();
    void serve(Client& client);
    // On the client's thread: true once it is busy; false when it was dropped for a newcomer.
    static bool takeUp(Client& client);
    // Joins and forgets the clients whose threads have ended.
    void reapFinished();

    Handler m_handler;
    const Limits m_limits;
    const TickSource m_systemTicks;
    const TickSource& m_clock;
    MessageSocket m_listener;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_lock;
    std::list<std::unique_ptr<Client>> m_clients;
    std::thread m_acceptThread;
};

} // namespace Vantrel::Platform
