/*
 * Opens, accepts and uses Unix-domain sockets, with one object owning the descriptor and, for a
 * listener, also a lock file's descriptor and the socket file. Connected ends are non-blocking:
 * send and receive try the system call first and wait in poll only when it answers EAGAIN, with a
 * Deadline spreading one time-out over all the retries. A listener takes its lock before it
 * touches the socket file and gives it up after removing that file. Failures that belong to an
 * object go through fail, which keeps the errno for lastError.
 */
#include "MessageSocket.h"

#include "MonotonicClock.h"
#include "RuntimeFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace Vantrel::Platform {

namespace {

// Connections that may queue before accept takes them; once the queue is full, connect waits or
// answers kTimedOut.
constexpr int kListenBacklog = 16;

// Counts a time-out down across several waits of one call; negative means no limit.
class Deadline {
public:
    explicit Deadline(int timeoutMs) : m_timeoutMs(timeoutMs), m_start(MonotonicMilliseconds()) {}
    int remaining() const {
        if (m_timeoutMs < 0)
            return -1;
        // With a time-out of 250, 100 ms spent leaves 150, and 250 or more leaves 0, which makes
        // poll look once without waiting. The result never drops below 0 here, since poll would
        // take a negative value as no limit.
        const std::uint32_t spent = ElapsedTicks(m_start, MonotonicMilliseconds());
        return spent >= static_cast<std::uint32_t>(m_timeoutMs) ? 0 : m_timeoutMs - static_cast<int>(spent);
    }

private:
    int m_timeoutMs;
    std::uint32_t m_start;
};

// The path must be shorter than sun_path, so that the zeros from memset still end it. An empty
// path or one with a NUL inside is turned down, because the system would take it for another
// address than the caller wrote.
bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path || path.find('\0') != std::string::npos)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

bool SetNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// SOCK_CLOEXEC keeps the descriptor out of programs this process may start, where it would hold
// the connection open after close.
int OpenSocket(MessageSocket::Kind kind) {
    return ::socket(AF_UNIX, (kind == MessageSocket::Kind::kStream ? SOCK_STREAM : SOCK_SEQPACKET) | SOCK_CLOEXEC, 0);
}

} // namespace

const char* MessageSocketResultText(MessageSocketResult result) {
    switch (result) {
    case MessageSocketResult::kOk:
        return "ok";
    case MessageSocketResult::kTimedOut:
        return "timed out";
    case MessageSocketResult::kClosed:
        return "closed by the other end";
    case MessageSocketResult::kNoListener:
        return "no listener";
    case MessageSocketResult::kRefused:
        return "refused";
    case MessageSocketResult::kTooLarge:
        return "message too large";
    case MessageSocketResult::kInUse:
        return "already in use";
    case MessageSocketResult::kBadArgument:
        return "bad argument";
    // Leaves the switch for the return below, which also answers for a value outside the enum.
    case MessageSocketResult::kFailed:
        break;
    }
    return "failed";
}

MessageSocket::~MessageSocket() {
    close();
}

MessageSocket::MessageSocket(MessageSocket&& other) noexcept
    : m_kind(other.m_kind), m_fd(std::exchange(other.m_fd, -1)), m_lockFd(std::exchange(other.m_lockFd, -1)),
      m_listening(std::exchange(other.m_listening, false)), m_path(std::move(other.m_path)),
      m_socketDevice(other.m_socketDevice), m_socketInode(other.m_socketInode),
      m_allowedPeerUid(other.m_allowedPeerUid), m_lastError(other.m_lastError) {
    // A moved-from string may hold anything, so it is emptied by hand; with both descriptors at -1
    // the destructor of `other` then has nothing to release.
    other.m_path.clear();
}

MessageSocket& MessageSocket::operator=(MessageSocket&& other) noexcept {
    if (this == &other)
        return *this;
    // Must come before the members are overwritten: it needs the old path, device and inode to
    // remove this object's own socket file.
    close();
    m_kind = other.m_kind;
    m_fd = std::exchange(other.m_fd, -1);
    m_lockFd = std::exchange(other.m_lockFd, -1);
    m_listening = std::exchange(other.m_listening, false);
    m_path = std::move(other.m_path);
    other.m_path.clear();
    m_socketDevice = other.m_socketDevice;
    m_socketInode = other.m_socketInode;
    m_allowedPeerUid = other.m_allowedPeerUid;
    m_lastError = other.m_lastError;
    return *this;
}

std::string MessageSocket::pipePath(std::string_view pipeName) {
    // The name has to stay a direct entry of the pipe folder, so "a/b" and ".." are turned down.
    // The explicit length 2 is needed because the NUL would otherwise end the search set after the
    // slash.
    if (pipeName.empty() || pipeName == "." || pipeName == ".." ||
        pipeName.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        return {};
    // Finding the folder or building the string may throw; callers see an empty path instead,
    // which connect and listen answer with kBadArgument.
    try {
        return RuntimeFolder() + "/pipe/" + std::string(pipeName);
    } catch (...) {
        return {};
    }
}

MessageSocketResult MessageSocket::connect(const std::string& path, int timeoutMs) {
    close();
    sockaddr_un address{};
    if (!FillAddress(path, address))
        return fail(MessageSocketResult::kBadArgument, 0);
    m_fd = OpenSocket(m_kind);
    if (m_fd < 0)
        return fail(MessageSocketResult::kFailed, errno);

    // A blocking connect waits for room in the server's queue for as long as the send time-out says.
    if (timeoutMs == 0) {
        // Made non-blocking before the connect, so a full queue answers EAGAIN at once.
        SetNonBlocking(m_fd);
    } else {
        timeval wait{};
        // 1500 ms becomes 1 s and 500000 us. A negative time-out leaves `wait` at zero, which
        // SO_SNDTIMEO takes as no limit.
        if (timeoutMs > 0) {
            wait.tv_sec = timeoutMs / 1000;
            wait.tv_usec = (timeoutMs % 1000) * 1000;
        }
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    }
    int answer = 0;
    do {
        answer = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (answer != 0 && errno == EINTR);
    if (answer != 0) {
        // Saved first, because the system calls inside close may overwrite errno.
        const int error = errno;
        close();
        // A missing file and a file nobody listens on both mean that no server is there. EAGAIN is
        // what a Unix socket answers when the server's queue stayed full, so it counts as a
        // time-out.
        switch (error) {
        case ENOENT:
        case ECONNREFUSED:
        case ENOTDIR:
            return fail(MessageSocketResult::kNoListener, error);
        case EAGAIN:
        case EINPROGRESS:
        case ETIMEDOUT:
            return fail(MessageSocketResult::kTimedOut, error);
        case EACCES:
        case EPERM:
            return fail(MessageSocketResult::kRefused, error);
        default:
            return fail(MessageSocketResult::kFailed, error);
        }
    }
    if (!SetNonBlocking(m_fd)) {
        const int error = errno;
        close();
        return fail(MessageSocketResult::kFailed, error);
    }
    m_lastError = 0;
    return MessageSocketResult::kOk;
}

MessageSocketResult MessageSocket::listen(const std::string& path) {
    close();
    sockaddr_un address{};
    const std::size_t slash = path.rfind('/');
    // The path needs a folder part and a file name: "name", "/name" and "/folder/" are all turned
    // down.
    if (!FillAddress(path, address) || slash == std::string::npos || slash == 0 || slash + 1 == path.size())
        return fail(MessageSocketResult::kBadArgument, 0);

    const std::string folder = path.substr(0, slash);
    if (!MakeFolders(folder, 0700))
        return fail(MessageSocketResult::kFailed, errno);
    // lstat does not follow a symbolic link, so a link in place of the folder fails the directory
    // test. The owner is checked before the mode is changed.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return fail(MessageSocketResult::kRefused, 0);
    // Any permission for group or others is taken away: 0755 & 0077 is 0055, so the folder is set
    // to 0700, while a folder at 0700 gives 0 and is left as it is.
    if ((info.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return fail(MessageSocketResult::kRefused, errno);

    if (::lstat(path.c_str(), &info) == 0 && !S_ISSOCK(info.st_mode))
        return fail(MessageSocketResult::kBadArgument, EEXIST);
    // The lock beside the socket tells a live server from the file a dead one left; probing with a
    // connection instead would leave a dead client in the live server's queue.
    m_lockFd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
        return fail(MessageSocketResult::kFailed, errno);
    // The system drops this lock when its descriptor closes, even if the process dies, so a lock
    // file left on disk does not block the next start. LOCK_NB makes a second server fail at once
    // with kInUse. Only the holder goes on to unlink the old socket file, which would otherwise
    // make bind fail.
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close();
        return fail(error == EWOULDBLOCK ? MessageSocketResult::kInUse : MessageSocketResult::kFailed, error);
    }
    ::unlink(path.c_str());

    m_fd = OpenSocket(m_kind);
    if (m_fd < 0)
        return fail(MessageSocketResult::kFailed, errno);
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        close();
        return fail(error == EADDRINUSE ? MessageSocketResult::kInUse : MessageSocketResult::kFailed, error);
    }
    // Set as soon as bind has made the file, so that close removes it if a later step fails. After
    // a failed bind they are still unset, and close leaves whatever is at the path alone.
    m_listening = true;
    m_path = path;
    // Device and inode identify this very file, so close can tell it from a later one at the same
    // path.
    if (::stat(path.c_str(), &info) == 0) {
        m_socketDevice = info.st_dev;
        m_socketInode = info.st_ino;
    }
    ::chmod(path.c_str(), 0600);
    // Peers can connect only from here on, after the socket file's mode has been set.
    if (::listen(m_fd, kListenBacklog) != 0 || !SetNonBlocking(m_fd)) {
        const int error = errno;
        close();
        return fail(MessageSocketResult::kFailed, error);
    }
    m_lastError = 0;
    return MessageSocketResult::kOk;
}

MessageSocketResult MessageSocket::accept(MessageSocket& connection, int timeoutMs) {
    if (!isListening())
        return fail(MessageSocketResult::kBadArgument, 0);
    const Deadline deadline(timeoutMs);
    for (;;) {
        const MessageSocketResult ready = waitFor(POLLIN, deadline.remaining());
        if (ready != MessageSocketResult::kOk)
            return ready;
        // The connection poll announced may be gone by now; since the listener is non-blocking,
        // that gives an error instead of a hang. The new descriptor does not inherit the
        // listener's flags, so they are asked for again.
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            const int error = errno;
            if (error == EAGAIN || error == EINTR || error == ECONNABORTED) {
                // Without a limit remaining() is -1, never 0, so the loop goes on until a
                // connection arrives.
                if (deadline.remaining() == 0)
                    return fail(MessageSocketResult::kTimedOut, 0);
                continue;
            }
            return fail(MessageSocketResult::kFailed, error);
        }
        MessageSocket accepted;
        accepted.m_kind = m_kind;
        accepted.m_fd = fd;
        // The unset value (uid_t)-1 stands for the effective user, looked up at each accept.
        const uid_t allowed = m_allowedPeerUid == static_cast<uid_t>(-1) ? ::geteuid() : m_allowedPeerUid;
        const uid_t peer = accepted.peerUid();
        // An unknown peer counts as refused. Returning destroys `accepted`, which closes the
        // connection, and the caller's `connection` is left untouched.
        if (peer == static_cast<uid_t>(-1) || peer != allowed)
            return fail(MessageSocketResult::kRefused, EPERM);
        connection = std::move(accepted);
        m_lastError = 0;
        return MessageSocketResult::kOk;
    }
}

MessageSocketResult MessageSocket::send(std::string_view message, int timeoutMs) {
    // An empty message is turned down because the receiver could not tell its zero bytes from a
    // closed connection.
    if (!isOpen() || m_listening || message.empty())
        return fail(MessageSocketResult::kBadArgument, 0);
    const Deadline deadline(timeoutMs);
    for (;;) {
        // MSG_NOSIGNAL turns a write to a closed peer into EPIPE; without it SIGPIPE could end the
        // process.
        const ssize_t sent = ::send(m_fd, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent == static_cast<ssize_t>(message.size())) {
            m_lastError = 0;
            return MessageSocketResult::kOk;
        }
        // A stream may take part of the data: if 4 of 10 bytes go, the next round sends the other
        // 6. After a time-out the peer may therefore already hold the beginning.
        if (sent > 0 && m_kind == Kind::kStream) {
            message.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent >= 0)
            return fail(MessageSocketResult::kFailed, EIO);
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN) {
            const MessageSocketResult ready = waitFor(POLLOUT, deadline.remaining());
            if (ready != MessageSocketResult::kOk)
                return ready;
            continue;
        }
        if (error == EPIPE || error == ECONNRESET || error == ENOTCONN)
            return fail(MessageSocketResult::kClosed, error);
        if (error == EMSGSIZE || error == ENOBUFS)
            return fail(MessageSocketResult::kTooLarge, error);
        return fail(MessageSocketResult::kFailed, error);
    }
}

MessageSocketResult MessageSocket::receive(std::string& message, int timeoutMs, std::size_t maxSize) {
    if (!isOpen() || m_listening || maxSize == 0)
        return fail(MessageSocketResult::kBadArgument, 0);
    const Deadline deadline(timeoutMs);
    // Filled apart from `message`, which changes only when the result is kOk.
    std::string buffer(maxSize, '\0');
    for (;;) {
        iovec part{buffer.data(), buffer.size()};
        msghdr header{};
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        // recvmsg is used because it reports MSG_TRUNC in msg_flags. For a 12-byte message and a
        // maxSize of 10 it returns 10 with that flag set, and the system discards the other 2
        // bytes, so the next call starts at the next message.
        const ssize_t received = ::recvmsg(m_fd, &header, MSG_DONTWAIT);
        if (received > 0) {
            if ((header.msg_flags & MSG_TRUNC) != 0)
                return fail(MessageSocketResult::kTooLarge, EMSGSIZE);
            buffer.resize(static_cast<std::size_t>(received));
            message = std::move(buffer);
            m_lastError = 0;
            return MessageSocketResult::kOk;
        }
        if (received == 0)
            return fail(MessageSocketResult::kClosed, 0);
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN) {
            const MessageSocketResult ready = waitFor(POLLIN, deadline.remaining());
            if (ready != MessageSocketResult::kOk)
                return ready;
            continue;
        }
        if (error == ECONNRESET || error == ENOTCONN)
            return fail(MessageSocketResult::kClosed, error);
        return fail(MessageSocketResult::kFailed, error);
    }
}

bool MessageSocket::peerHasHungUp() const {
    if (!isOpen() || m_listening)
        return true;
    // A peer that only shut down its sending side still takes replies; a full close is a hang-up.
    pollfd watched{m_fd, 0, 0};
    // A failed poll says nothing about the peer, so the connection counts as still up. With no
    // events asked for, poll reports only hang-ups and errors, and waiting data does not matter.
    if (::poll(&watched, 1, 0) < 0)
        return false;
    return (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void MessageSocket::shutdownReceive() noexcept {
    if (isOpen() && !m_listening)
        ::shutdown(m_fd, SHUT_RD);
}

MessageSocketResult MessageSocket::waitReadable(std::span<const MessageSocket* const> sockets, int timeoutMs,
                                                std::vector<bool>& readable) {
    std::vector<pollfd> watched;
    watched.reserve(sockets.size());
    // Null and closed sockets stay in the list as -1, which poll ignores, so that each index
    // matches the caller's list.
    for (const MessageSocket* socket : sockets)
        watched.push_back(pollfd{socket && socket->isOpen() ? socket->m_fd : -1, POLLIN, 0});
    readable.assign(sockets.size(), false);
    const Deadline deadline(timeoutMs);
    for (;;) {
        const int ready = ::poll(watched.data(), watched.size(), deadline.remaining());
        if (ready > 0)
            break;
        if (ready == 0)
            return MessageSocketResult::kTimedOut;
        if (errno != EINTR)
            return MessageSocketResult::kFailed;
    }
    // Any event counts, not just POLLIN, so a hang-up or error also marks the socket and the
    // caller's next receive finds out which it was.
    for (std::size_t index = 0; index < watched.size(); ++index)
        readable[index] = watched[index].fd >= 0 && watched[index].revents != 0;
    return MessageSocketResult::kOk;
}

void MessageSocket::close() noexcept {
    // Remove the socket file only while it is still ours, never a successor's.
    if (m_fd >= 0 && m_listening && !m_path.empty()) {
        struct stat info {};
        if (::lstat(m_path.c_str(), &info) == 0 && info.st_dev == m_socketDevice &&
            info.st_ino == m_socketInode)
            ::unlink(m_path.c_str());
    }
    if (m_fd >= 0)
        ::close(m_fd);
    // Released after the socket file is gone: a successor that gets the lock cannot have its new
    // file removed by this close.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    // The reset makes a second close harmless. Kind, allowed user and last error are kept, so the
    // object can connect or listen again with the same settings.
    m_fd = -1;
    m_lockFd = -1;
    m_listening = false;
    m_path.clear();
}

uid_t MessageSocket::peerUid() const {
    if (!isOpen() || m_listening)
        return static_cast<uid_t>(-1);
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // The system records these credentials when the connection is made; the peer does not send
    // them itself.
    if (::getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return static_cast<uid_t>(-1);
    return credentials.uid;
}

MessageSocketResult MessageSocket::fail(MessageSocketResult result, int error) {
    m_lastError = error;
    return result;
}

// Also answers kOk when poll reports a hang-up or error, so callers must retry their system call,
// which then gives the actual cause. An interrupted poll resumes with only the time that is left.
MessageSocketResult MessageSocket::waitFor(short events, int timeoutMs) {
    const Deadline deadline(timeoutMs);
    for (;;) {
        pollfd watched{m_fd, events, 0};
        const int ready = ::poll(&watched, 1, deadline.remaining());
        if (ready > 0)
            return MessageSocketResult::kOk;
        if (ready == 0)
            return fail(MessageSocketResult::kTimedOut, 0);
        if (errno != EINTR)
            return fail(MessageSocketResult::kFailed, errno);
    }
}

} // namespace Vantrel::Platform
