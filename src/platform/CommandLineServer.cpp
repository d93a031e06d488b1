#include "CommandLineServer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Vantrel::Platform {

namespace {

// How often a waiting thread looks at the stop flag; nothing waits on it for longer.
constexpr int kStopCheckMs = 100;
constexpr int kReplyTimeoutMs = 10000;

struct CallerState {
    const MessageSocket* socket = nullptr;
    const std::atomic<bool>* stopping = nullptr;
};

thread_local CallerState tCaller;

std::string OneLine(std::string reply) {
    std::replace(reply.begin(), reply.end(), '\n', ' ');
    std::replace(reply.begin(), reply.end(), '\r', ' ');
    reply += '\n';
    return reply;
}

} // namespace

CommandLineServer::CommandLineServer(Handler handler) : CommandLineServer(std::move(handler), Limits{}, nullptr) {}

CommandLineServer::CommandLineServer(Handler handler, Limits limits, const TickSource* clock)
    : m_handler(std::move(handler)), m_limits(limits), m_clock(clock ? *clock : m_systemTicks) {
    m_listener.setKind(MessageSocket::Kind::kStream);
}

CommandLineServer::~CommandLineServer() {
    m_stopping = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    // Joined without the lock: a client's thread may still look at the count on its way out.
    std::list<std::unique_ptr<Client>> clients;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        clients.swap(m_clients);
    }
    for (const std::unique_ptr<Client>& client : clients)
        if (client->thread.joinable())
            client->thread.join();
}

MessageSocketResult CommandLineServer::start(const std::string& path) {
    const MessageSocketResult listening = m_listener.listen(path);
    if (listening == MessageSocketResult::kOk)
        m_acceptThread = std::thread([this] { acceptLoop(); });
    return listening;
}

std::size_t CommandLineServer::clientCount() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<std::size_t>(std::count_if(m_clients.begin(), m_clients.end(),
                                                   [](const std::unique_ptr<Client>& c) { return !c->finished; }));
}

bool CommandLineServer::callerHasHungUp() {
    if (!tCaller.socket)
        return false;
    return *tCaller.stopping || tCaller.socket->peerHasHungUp();
}

void CommandLineServer::acceptLoop() {
    while (!m_stopping) {
        reapFinished();
        MessageSocket connection;
        // A refused peer or a failed accept leaves the server serving the others.
        if (m_listener.accept(connection, kStopCheckMs) != MessageSocketResult::kOk)
            continue;
        const std::lock_guard<std::mutex> hold(m_lock);
        if (!makeRoom())
            continue;
        auto client = std::make_unique<Client>();
        client->socket = std::move(connection);
        client->idleSince = m_clock.milliseconds();
        Client& served = *client;
        m_clients.push_back(std::move(client));
        served.thread = std::thread([this, &served] { serve(served); });
    }
    m_listener.close();
}

bool CommandLineServer::makeRoom() {
    std::size_t running = 0;
    std::size_t served = 0;
    Client* idlest = nullptr;
    std::uint32_t idlestFor = 0;
    const std::uint32_t now = m_clock.milliseconds();
    for (const std::unique_ptr<Client>& client : m_clients) {
        if (client->finished)
            continue;
        ++running;
        const ClientState state = client->state;
        if (state == ClientState::kDropped)
            continue; // on its way out: its place is free
        ++served;
        // A reply that went after `now` was read counts as no idle time, not as a wrapped count.
        const std::uint32_t idleFor = ElapsedTicks(client->idleSince, now);
        if (state == ClientState::kIdle && idleFor < 0x80000000U && (!idlest || idleFor > idlestFor)) {
            idlest = client.get();
            idlestFor = idleFor;
        }
    }
    // Dropped clients end within a stop check; a flood of newcomers meanwhile must not pile up threads.
    if (running >= 2 * m_limits.maxClients)
        return false;
    if (served < m_limits.maxClients)
        return true;
    ClientState idle = ClientState::kIdle;
    // Its line may have come just now: then it is busy, and the newcomer goes.
    return idlest && idlest->state.compare_exchange_strong(idle, ClientState::kDropped);
}

bool CommandLineServer::takeUp(Client& client) {
    ClientState idle = ClientState::kIdle;
    return client.state.compare_exchange_strong(idle, ClientState::kBusy) || idle == ClientState::kBusy;
}

void CommandLineServer::serve(Client& client) {
    tCaller = CallerState{&client.socket, &m_stopping};
    std::string pending;
    while (!m_stopping && client.state != ClientState::kDropped) {
        const std::size_t end = pending.find('\n');
        if (end == std::string::npos) {
            if (pending.size() > kMaxLine) {
                client.socket.send(OneLine("error"), kReplyTimeoutMs);
                break;
            }
            // Half a line is no line: only a whole command resets the idle time.
            if (ElapsedTicks(client.idleSince, m_clock.milliseconds()) >= m_limits.idleTimeoutMs)
                break;
            std::string chunk;
            const MessageSocketResult got = client.socket.receive(chunk, kStopCheckMs);
            if (got == MessageSocketResult::kTimedOut)
                continue;
            if (got != MessageSocketResult::kOk)
                break;
            pending += chunk;
            continue;
        }
        std::string command = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (command.size() > kMaxLine) {
            client.socket.send(OneLine("error"), kReplyTimeoutMs);
            break;
        }
        if (!command.empty() && command.back() == '\r')
            command.pop_back();
        if (!takeUp(client))
            break;
        const std::string reply = m_handler(command);
        if (client.socket.send(OneLine(reply), kReplyTimeoutMs) != MessageSocketResult::kOk)
            break;
        client.idleSince = m_clock.milliseconds();
        // A client whose next line is here already is still asking.
        if (pending.find('\n') == std::string::npos)
            client.state = ClientState::kIdle;
    }
    client.socket.close();
    tCaller = CallerState{};
    client.finished = true;
}

void CommandLineServer::reapFinished() {
    const std::lock_guard<std::mutex> hold(m_lock);
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        if (!(*it)->finished) {
            ++it;
            continue;
        }
        if ((*it)->thread.joinable())
            (*it)->thread.join();
        it = m_clients.erase(it);
    }
}

} // namespace Vantrel::Platform
