/*
 * Serves a listener and its connections in rounds on the caller's thread. serveRound() waits for
 * all sockets together, lets the handler read the ready ones, ends those idle too long and then
 * has acceptNew() take newcomers, closing a connection whenever the limit is passed. Connections
 * the server gives up go through end(), which offers the handler a last read; those the handler
 * gives up are closed directly. m_open stays in accept order, which both the serving order and the
 * choice of victim rely on.
 */
#include "BoundedConnectionServer.h"

#include "MonotonicClock.h"

#include <algorithm>

namespace Vantrel::Platform {

namespace {

// Connections taken in one go before the open ones are read again.
constexpr int kAcceptBurst = 64;

} // namespace

BoundedConnectionServer::BoundedConnectionServer(MessageSocket& listener, Handler& handler, Limits limits,
                                                 const TickSource& clock, std::string name)
    : m_listener(listener), m_handler(handler), m_limits(limits), m_clock(clock), m_name(std::move(name)) {}

// This still calls the handler for each open connection, so the handler must outlive the server.
BoundedConnectionServer::~BoundedConnectionServer() {
    endAll();
}

int BoundedConnectionServer::nextWaitMs(std::uint32_t now, int maxWaitMs) const {
    int wait = std::max(maxWaitMs, 0);
    for (const Open& open : m_open) {
        const std::uint32_t idle = ElapsedTicks(open.activeAt, now);
        const std::uint32_t left = idle >= m_limits.idleTimeoutMs ? 0 : m_limits.idleTimeoutMs - idle;
        // The inner minimum is taken unsigned, so a very long time-out cannot turn negative in the
        // cast. With a time-out of 1000, a connection idle for 700 cuts a wait of 500 to 300.
        wait = std::min(wait, static_cast<int>(std::min<std::uint32_t>(left, static_cast<std::uint32_t>(wait))));
    }
    return wait;
}

bool BoundedConnectionServer::serveRound(int maxWaitMs) {
    // The listener takes slot 0, so connection i is found at i + 1 in m_readable. The pointers
    // lead into m_open, which must not change during the wait.
    m_watched.assign(1, &m_listener);
    for (const Open& open : m_open)
        m_watched.push_back(&open.socket);
    const MessageSocketResult ready =
        MessageSocket::waitReadable(m_watched, nextWaitMs(m_clock.milliseconds(), maxWaitMs), m_readable);
    if (ready == MessageSocketResult::kFailed)
        return false;
    // The open connections first, oldest first: what arrived on them is taken before any connection
    // accepted after them is read.
    const std::uint32_t now = m_clock.milliseconds();
    std::deque<Open> stillOpen;
    for (std::size_t index = 0; index < m_open.size(); ++index) {
        Open& open = m_open[index];
        if (m_readable[index + 1]) {
            // A false answer closes the socket without a call to ending(), as the handler has just
            // dealt with it.
            if (!m_handler.readable(open.socket)) {
                open.socket.close();
                continue;
            }
            open.activeAt = now;
            open.spoke = true;
        } else if (ElapsedTicks(open.activeAt, now) >= m_limits.idleTimeoutMs) {
            end(open, Ending::kTimedOut);
            continue;
        }
        stillOpen.push_back(std::move(open));
    }
    m_open.swap(stillOpen);
    return !m_readable[0] || acceptNew();
}

bool BoundedConnectionServer::acceptNew() {
    // The cap keeps a stream of newcomers from starving open connections; those left over wait for
    // the next round. Refused ones count too.
    for (int count = 0; count < kAcceptBurst; ++count) {
        MessageSocket connection;
        const MessageSocketResult accepted = m_listener.accept(connection, 0);
        if (accepted == MessageSocketResult::kTimedOut)
            return true;
        if (accepted == MessageSocketResult::kRefused) {
            m_handler.log(m_name + " refused a connection: the client runs as another user\n");
            continue;
        }
        if (accepted != MessageSocketResult::kOk) {
            m_handler.log(m_name + " could not accept a connection: " + MessageSocketResultText(accepted) + "\n");
            return false;
        }
        m_open.push_back(Open{std::move(connection), m_clock.milliseconds()});
        if (m_open.size() <= m_limits.maxOpen)
            continue;
        // The newcomer is a candidate itself: if all the others have spoken and it is the only
        // silent one, it is the one closed.
        const auto victim = crowdedOut();
        end(*victim, Ending::kCrowdedOut);
        m_open.erase(victim);
    }
    return true;
}

// The oldest of those that have sent nothing yet goes first, so a flood of idle connections cannot push
// out a client that is talking; when every one has spoken, the one idle longest goes.
std::deque<BoundedConnectionServer::Open>::iterator BoundedConnectionServer::crowdedOut() {
    const auto silent = std::find_if(m_open.begin(), m_open.end(), [](const Open& open) { return !open.spoke; });
    if (silent != m_open.end())
        return silent;
    const std::uint32_t now = m_clock.milliseconds();
    // The comparison is reversed, so the minimum is the longest idle time; among equals the
    // earliest accepted wins.
    return std::min_element(m_open.begin(), m_open.end(), [now](const Open& a, const Open& b) {
        return ElapsedTicks(a.activeAt, now) > ElapsedTicks(b.activeAt, now);
    });
}

void BoundedConnectionServer::end(Open& open, Ending why) {
    // Shutting the receiving side first gives the handler a fixed amount left to read before the
    // close.
    open.socket.shutdownReceive();
    m_handler.ending(open.socket, why);
    open.socket.close();
}

void BoundedConnectionServer::endAll() {
    for (Open& open : m_open)
        end(open, Ending::kStopping);
    m_open.clear();
}

} // namespace Vantrel::Platform
