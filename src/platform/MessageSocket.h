#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace Vantrel::Platform {

// What a socket operation came to; nothing here throws.
enum class MessageSocketResult {
    kOk,
    kTimedOut,    // nothing happened within the time-out
    kClosed,      // the other end has gone
    kNoListener,  // no server listens at the path
    kRefused,     // a peer of another user, or a folder that is not this user's
    kTooLarge,    // a message longer than the receiver takes (it is dropped whole)
    kInUse,       // another server already listens at the path
    kBadArgument, // empty message, unusable path or name, wrong kind of socket for the call
    kFailed,      // any other system error (see lastError)
};

const char* MessageSocketResultText(MessageSocketResult result);

// A Unix-domain SOCK_SEQPACKET socket that carries whole byte messages in order: in place of the named
// pipes "\\.\pipe\NAME", whose ends are at <runtime folder>/pipe/NAME. One object is a client end, a
// server end accepted from a listener, or the listener itself. Time-outs are in milliseconds; a negative
// time-out waits without limit. The owner closes on destruction; moves hand the socket over.
class MessageSocket {
public:
    static constexpr std::size_t kDefaultMaxMessage = 65536;

    // Whole messages (the pipes) or a plain byte stream (the command server's lines), chosen before
    // connect or listen; an accepted end takes its listener's kind. On a stream, receive answers the
    // bytes that have arrived and send writes all of them.
    enum class Kind { kMessages, kStream };
    void setKind(Kind kind) { m_kind = kind; }

    MessageSocket() noexcept = default;
    ~MessageSocket();
    MessageSocket(MessageSocket&& other) noexcept;
    MessageSocket& operator=(MessageSocket&& other) noexcept;
    MessageSocket(const MessageSocket&) = delete;
    MessageSocket& operator=(const MessageSocket&) = delete;

    // "<runtime folder>/pipe/<name>" for a plain pipe name; empty when the name is not plain or the
    // runtime folder cannot be made safe.
    static std::string pipePath(std::string_view pipeName);

    // Client: connects to the server at the path, waiting up to the time-out while its queue of pending
    // connections is full; answers kNoListener at once when nobody listens.
    MessageSocketResult connect(const std::string& path, int timeoutMs);

    // Server: listens at the path. Its folder is created with mode 0700 and must belong to this user; a
    // stale socket file left by a dead server is replaced, a live server (it holds "<path>.lock") answers
    // kInUse, and any other file at the path is left alone (kBadArgument).
    MessageSocketResult listen(const std::string& path);
    // Takes the next connection. A peer that runs as another user is disconnected and answers kRefused.
    MessageSocketResult accept(MessageSocket& connection, int timeoutMs);
    // The user id a listener accepts; this process's effective user unless set otherwise.
    void setAllowedPeerUid(uid_t uid) { m_allowedPeerUid = uid; }

    // Either end of a connection: one whole message per call.
    MessageSocketResult send(std::string_view message, int timeoutMs);
    // Replaces `message` with the next message; a longer one than maxSize is dropped whole (kTooLarge).
    MessageSocketResult receive(std::string& message, int timeoutMs,
                                std::size_t maxSize = kDefaultMaxMessage);

    // Stops receiving on this end of a connection: the peer's later sends fail (kClosed), while messages
    // already queued can still be received.
    void shutdownReceive() noexcept;
    // The other end has closed the connection (not just its sending side); never waits.
    bool peerHasHungUp() const;

    // Waits up to the time-out until at least one of the sockets can be read without waiting (a message,
    // a connection to accept, or the other end's close); `readable` gets one flag per socket. Answers
    // kOk, kTimedOut or kFailed; a closed socket in the list is never readable.
    static MessageSocketResult waitReadable(std::span<const MessageSocket* const> sockets, int timeoutMs,
                                            std::vector<bool>& readable);

    // Closes the socket; a listener also removes its socket file.
    void close() noexcept;

    bool isOpen() const { return m_fd >= 0; }
    bool isListening() const { return m_fd >= 0 && m_listening; }
    // The user id of the connected peer, or (uid_t)-1 when unknown.
    uid_t peerUid() const;
    // The errno of the last kFailed (or other system-caused) result; 0 when there was none.
    int lastError() const { return m_lastError; }

private:
    MessageSocketResult fail(MessageSocketResult result, int error);
    // kOk when the socket is ready for `events` within the time-out.
    MessageSocketResult waitFor(short events, int timeoutMs);

    Kind m_kind = Kind::kMessages;
    int m_fd = -1;
    int m_lockFd = -1; // a listener's hold on "<path>.lock"
    bool m_listening = false;
    std::string m_path;
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
    uid_t m_allowedPeerUid = static_cast<uid_t>(-1);
    int m_lastError = 0;
};

} // namespace Vantrel::Platform
