#pragma once

#include "MessageSocket.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Vantrel::Platform {

class TickSource;

// Serves every connection of one listener on the calling thread, so that no client can make a server
// start threads. At most `maxOpen` connections are open at once: when another comes, the oldest one
// that has sent nothing yet is closed, or, when all of them have, the one idle longest. A connection
// that sends nothing for `idleTimeoutMs` is closed as well.
// Before the server closes a connection it shuts its receiving side, and the handler then reads what
// had already arrived, so nothing a client sent before the close is lost: a later send of the client
// fails instead, and the client may connect again.
class BoundedConnectionServer {
public:
    struct Limits {
        std::size_t maxOpen = 32;
        std::uint32_t idleTimeoutMs = 1000;
    };
    enum class Ending { kTimedOut, kCrowdedOut, kStopping };

    // What a server does with its connections; called on the serving thread.
    class Handler {
    public:
        virtual ~Handler() = default;
        // The connection can be read without waiting (a message, or its close); true keeps it open.
        virtual bool readable(MessageSocket& connection) = 0;
        // The server closes the connection for `why`; its receiving side is shut already.
        virtual void ending(MessageSocket& connection, Ending why) = 0;
        // A line about the listener: a refused peer, a failed accept.
        virtual void log(const std::string& line) = 0;
    };

    // `name` starts the log lines; `clock` times the idle time-outs.
    BoundedConnectionServer(MessageSocket& listener, Handler& handler, Limits limits, const TickSource& clock,
                            std::string name);
    ~BoundedConnectionServer();
    BoundedConnectionServer(const BoundedConnectionServer&) = delete;
    BoundedConnectionServer& operator=(const BoundedConnectionServer&) = delete;

    // One round: waits up to `maxWaitMs` (less when a time-out falls due sooner) for the listener or a
    // connection, then serves the open connections, oldest first, and accepts the new ones. False when
    // the system failed (no descriptors and the like): the caller should pause before the next round.
    bool serveRound(int maxWaitMs);
    // Closes every open connection (Ending::kStopping).
    void endAll();

    std::size_t openCount() const { return m_open.size(); }
    const Limits& limits() const { return m_limits; }

private:
    struct Open {
        MessageSocket socket;
        std::uint32_t activeAt = 0;
        bool spoke = false; // something came on it since it was accepted
    };

    bool acceptNew();
    std::deque<Open>::iterator crowdedOut();
    void end(Open& open, Ending why);
    int nextWaitMs(std::uint32_t now, int maxWaitMs) const;

    MessageSocket& m_listener;
    Handler& m_handler;
    const Limits m_limits;
    const TickSource& m_clock;
    const std::string m_name;
    std::deque<Open> m_open; // accept order
    std::vector<const MessageSocket*> m_watched;
    std::vector<bool> m_readable;
};

} // namespace Vantrel::Platform
