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

CommandLineServer::CommandLineServer(Handler handler) : m_handler(std::move(handler)) {
    m_listener.setKind(MessageSocket::Kind::kStream);
}

CommandLineServer::~CommandLineServer() {
    m_stopping = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    const std::lock_guard<std::mutex> hold(m_lock);
    for (const std::unique_ptr<Client>& client : m_clients)
        if (client->thread.joinable())
            client->thread.join();
    m_clients.clear();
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
        if (clientCount() >= kMaxClients)
            continue;
        auto client = std::make_unique<Client>();
        client->socket = std::move(connection);
        Client& served = *client;
        const std::lock_guard<std::mutex> hold(m_lock);
        m_clients.push_back(std::move(client));
        served.thread = std::thread([this, &served] { serve(served); });
    }
    m_listener.close();
}

void CommandLineServer::serve(Client& client) {
    tCaller = CallerState{&client.socket, &m_stopping};
    std::string pending;
    while (!m_stopping) {
        const std::size_t end = pending.find('\n');
        if (end == std::string::npos) {
            if (pending.size() > kMaxLine) {
                client.socket.send(OneLine("error"), kReplyTimeoutMs);
                break;
            }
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
        const std::string reply = m_handler(command);
        if (client.socket.send(OneLine(reply), kReplyTimeoutMs) != MessageSocketResult::kOk)
            break;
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
