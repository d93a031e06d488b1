/*
 * Runs a local message socket through listen, connect, accept, send and receive, and checks the
 * result code of each outcome. Typically one object listens, a second connects, and accept fills a
 * third with the server's end of the link. Both ends can live in one thread because a connect
 * succeeds once the listener has queued it, before accept is called. The listener therefore has to
 * exist before a connect that should succeed. A timeout of zero asks for the answer as it stands
 * now.
 */
#include "MessageSocket.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

namespace {

// An upper bound for calls that should finish much sooner, so that a slow machine does not turn a
// good result into kTimedOut.
constexpr int kPatience = 5000;

class MessageSocketTest : public TempDataFolder {
protected:
    // Built anew on each call; the tests rely on getting the same path every time, so that listen
    // and connect meet at one file.
    std::string path() const { return MessageSocket::pipePath("TestPipe"); }
};

} // namespace

TEST_F(MessageSocketTest, PipePathsLiveInThePrivatePipeFolder) {
    EXPECT_EQ(path(), runtimeDir() + "/pipe/TestPipe");
    // A name that is empty or would step out of the folder gives an empty path, not an error code.
    EXPECT_EQ(MessageSocket::pipePath(""), "");
    EXPECT_EQ(MessageSocket::pipePath(".."), "");
    EXPECT_EQ(MessageSocket::pipePath("a/b"), "");
}

TEST_F(MessageSocketTest, ListenerReceivesWholeMessagesInOrderAndReplies) {
    MessageSocket server;
    ASSERT_EQ(server.listen(path()), MessageSocketResult::kOk);
    struct stat folder {};
    ASSERT_EQ(::stat((runtimeDir() + "/pipe").c_str(), &folder), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions:
    // entry for the owner alone.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    MessageSocket client;
    ASSERT_EQ(client.connect(path(), kPatience), MessageSocketResult::kOk);
    // The explicit length keeps the trailing zero byte. Built from the literal alone the string
    // would end after three bytes, and a message cut at a zero would go unnoticed.
    const std::string withZero("x=1\0", 4);
    ASSERT_EQ(client.send(withZero, kPatience), MessageSocketResult::kOk);
    // Both messages are sent before the server accepts, so they wait in the queue. Their sizes, 4
    // and 1000 bytes, would show it if two were joined or one were split.
    ASSERT_EQ(client.send(std::string(1000, 'b'), kPatience), MessageSocketResult::kOk);

    MessageSocket connection;
    ASSERT_EQ(server.accept(connection, kPatience), MessageSocketResult::kOk);
    EXPECT_EQ(connection.peerUid(), ::geteuid());
    std::string message;
    ASSERT_EQ(connection.receive(message, kPatience), MessageSocketResult::kOk);
    EXPECT_EQ(message, withZero);
    ASSERT_EQ(connection.receive(message, kPatience), MessageSocketResult::kOk);
    EXPECT_EQ(message, std::string(1000, 'b'));

    ASSERT_EQ(connection.send("ok", kPatience), MessageSocketResult::kOk);
    // The limit of 4 is a ceiling, not an exact size: the two bytes of the reply pass.
    ASSERT_EQ(client.receive(message, kPatience, 4), MessageSocketResult::kOk);
    EXPECT_EQ(message, "ok");

    connection.close();
    EXPECT_EQ(client.receive(message, kPatience), MessageSocketResult::kClosed);
    // A send to a closed peer has to come back as a result; a SIGPIPE with its default action
    // would end the whole test program.
    EXPECT_EQ(client.send("late", kPatience), MessageSocketResult::kClosed);
}

TEST_F(MessageSocketTest, ErrorsAreResultsNotWaits) {
    MessageSocket client;
    // The long timeout is not used up here: with nobody listening there is nothing to wait for.
    // The failed connect leaves the object closed, which makes the send below a bad argument.
    EXPECT_EQ(client.connect(path(), kPatience), MessageSocketResult::kNoListener);
    EXPECT_FALSE(client.isOpen());
    EXPECT_EQ(client.send("x", 0), MessageSocketResult::kBadArgument);
    // 200 characters do not fit into the sun_path field of a Unix socket address, so the path
    // itself is refused.
    EXPECT_EQ(client.connect(std::string(200, 'p'), 0), MessageSocketResult::kBadArgument);

    MessageSocket server;
    ASSERT_EQ(server.listen(path()), MessageSocketResult::kOk);
    MessageSocket none;
    EXPECT_EQ(server.accept(none, 0), MessageSocketResult::kTimedOut);
    EXPECT_EQ(server.send("x", 0), MessageSocketResult::kBadArgument);
    MessageSocket second;
    // A live listener keeps its place. Only a socket file without a listener is replaced, as a
    // later test shows.
    EXPECT_EQ(second.listen(path()), MessageSocketResult::kInUse);

    // The object whose connects failed above is used again, so a failure must leave it fit for
    // another try.
    ASSERT_EQ(client.connect(path(), kPatience), MessageSocketResult::kOk);
    MessageSocket connection;
    ASSERT_EQ(server.accept(connection, kPatience), MessageSocketResult::kOk);
    std::string message = "kept";
    EXPECT_EQ(connection.receive(message, 0), MessageSocketResult::kTimedOut);
    // On a packet socket a receive of zero bytes looks the same as the end of the connection, so
    // an empty message could not be told from a close.
    EXPECT_EQ(client.send("", kPatience), MessageSocketResult::kBadArgument);
    ASSERT_EQ(client.send("12345", kPatience), MessageSocketResult::kOk);
    // Five bytes against a limit of 4: the caller's string stays as it was and the message is
    // dropped from the queue. The next receive therefore gets "next", whose four bytes just fit.
    EXPECT_EQ(connection.receive(message, kPatience, 4), MessageSocketResult::kTooLarge);
    EXPECT_EQ(message, "kept");
    ASSERT_EQ(client.send("next", kPatience), MessageSocketResult::kOk);
    EXPECT_EQ(connection.receive(message, kPatience, 4), MessageSocketResult::kOk);
    EXPECT_EQ(message, "next");
}

TEST_F(MessageSocketTest, StaleSocketIsReplacedAndOtherFilesKept) {
    struct stat info {};
    {
        // The inner scope ends the listener through its destructor, without a call to close.
        MessageSocket first;
        ASSERT_EQ(first.listen(path()), MessageSocketResult::kOk);
    }
    EXPECT_NE(::stat(path().c_str(), &info), 0) << "a closed listener removes its socket file";

    // A server that died leaves its socket file behind; the next one takes the place.
    const int dead = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    // The leftover is made with plain socket calls, since a MessageSocket would remove its file on
    // closing, while closing a bare descriptor leaves the file in place.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path().c_str());
    ASSERT_EQ(::bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(dead);
    // Proves that the leftover is really there; otherwise the listen below would show nothing
    // about replacing it.
    ASSERT_EQ(::stat(path().c_str(), &info), 0);
    MessageSocket next;
    ASSERT_EQ(next.listen(path()), MessageSocketResult::kOk);
    MessageSocket client;
    EXPECT_EQ(client.connect(path(), kPatience), MessageSocketResult::kOk);
    // Closed first, so that the refusal below is about the plain file and not about a socket that
    // is already listening.
    next.close();

    const std::string plainFile = runtimeDir() + "/pipe/NotASocket";
    std::FILE* file = std::fopen(plainFile.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(next.listen(plainFile), MessageSocketResult::kBadArgument);
    EXPECT_EQ(::stat(plainFile.c_str(), &info), 0);
}

TEST_F(MessageSocketTest, PeerOfAnotherUserIsRefused) {
    MessageSocket server;
    ASSERT_EQ(server.listen(path()), MessageSocketResult::kOk);
    // Allowing only a different user makes this process itself the foreign peer, so the refusal
    // can be tested without root.
    server.setAllowedPeerUid(::geteuid() + 1);
    MessageSocket client;
    // The connect still succeeds, because the user is checked in accept. The client learns of the
    // refusal when its receive reports kClosed.
    ASSERT_EQ(client.connect(path(), kPatience), MessageSocketResult::kOk);
    MessageSocket connection;
    EXPECT_EQ(server.accept(connection, kPatience), MessageSocketResult::kRefused);
    EXPECT_FALSE(connection.isOpen());
    std::string message;
    EXPECT_EQ(client.receive(message, kPatience), MessageSocketResult::kClosed);
}

// With root rights a real second user can be made: a child process that drops to "nobody" connects
// and must be turned away by the default check.
TEST_F(MessageSocketTest, RealPeerOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a peer as another user";
    const std::string folder = runtimeDir() + "/shared";
    const std::string socketPath = folder + "/Open";
    MessageSocket server;
    ASSERT_EQ(server.listen(socketPath), MessageSocketResult::kOk);
    // Cuts off the last path component to get the parent folder. Another user needs search
    // permission on each folder along the way and write permission on the socket file; without
    // these the child would fail in connect and never reach the check in accept.
    const std::string root = runtimeDir().substr(0, runtimeDir().rfind('/'));
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(runtimeDir().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(socketPath.c_str(), 0777), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first: once setuid has given up root, the process may no longer
        // change its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        MessageSocket peer;
        // Exit codes 2, 3 and 4 tell the parent which step failed. Leaving by _exit skips
        // destructors, so the child's copy of the server cannot remove the socket file that the
        // parent still uses.
        if (peer.connect(socketPath, kPatience) != MessageSocketResult::kOk)
            ::_exit(3);
        std::string answer;
        ::_exit(peer.receive(answer, kPatience) == MessageSocketResult::kClosed ? 0 : 4);
    }
    MessageSocket connection;
    EXPECT_EQ(server.accept(connection, kPatience), MessageSocketResult::kRefused);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(MessageSocketTest, ConnectWaitsWhileTheQueueIsFull) {
    MessageSocket server;
    ASSERT_EQ(server.listen(path()), MessageSocketResult::kOk);
    std::vector<MessageSocket> waiting;
    MessageSocketResult result = MessageSocketResult::kOk;
    // The bound ends the loop even if the queue never fills; the result is then still kOk and the
    // check below fails.
    for (int tries = 0; tries < 64 && result == MessageSocketResult::kOk; ++tries) {
        MessageSocket client;
        result = client.connect(path(), 0);
        if (result == MessageSocketResult::kOk)
            waiting.push_back(std::move(client));
    }
    EXPECT_EQ(result, MessageSocketResult::kTimedOut);

    // Once the server takes one, a waiting connect gets through.
    std::thread taker([&server] {
        MessageSocket connection;
        server.accept(connection, kPatience);
    });
    MessageSocket late;
    // Passes whichever thread runs first: either a place is already free, or the connect waits
    // until accept frees one.
    EXPECT_EQ(late.connect(path(), kPatience), MessageSocketResult::kOk);
    // The thread uses server by reference, so it must end before server goes out of scope.
    taker.join();
}

TEST_F(MessageSocketTest, WaitReadableFlagsTheReadySocketsAndAShutReceiverDrainsWhatCameFirst) {
    MessageSocket server;
    ASSERT_EQ(server.listen(path()), MessageSocketResult::kOk);
    MessageSocket quiet;
    MessageSocket talking;
    // Connections are accepted in the order they were made, so quietEnd belongs to quiet and
    // talkingEnd to talking.
    ASSERT_EQ(quiet.connect(path(), kPatience), MessageSocketResult::kOk);
    ASSERT_EQ(talking.connect(path(), kPatience), MessageSocketResult::kOk);
    MessageSocket quietEnd;
    MessageSocket talkingEnd;
    ASSERT_EQ(server.accept(quietEnd, kPatience), MessageSocketResult::kOk);
    ASSERT_EQ(server.accept(talkingEnd, kPatience), MessageSocketResult::kOk);

    MessageSocket closed;
    // The list mixes a listener, two connections and a socket that was never opened; the last is
    // flagged as not readable and does not make the call fail.
    const MessageSocket* const watched[] = {&server, &quietEnd, &talkingEnd, &closed};
    std::vector<bool> readable;
    EXPECT_EQ(MessageSocket::waitReadable(watched, 0, readable), MessageSocketResult::kTimedOut);
    ASSERT_EQ(talking.send("first", kPatience), MessageSocketResult::kOk);
    ASSERT_EQ(MessageSocket::waitReadable(watched, kPatience, readable), MessageSocketResult::kOk);
    EXPECT_EQ(readable, (std::vector<bool>{false, false, true, false}));

    talkingEnd.shutdownReceive();
    EXPECT_EQ(talking.send("second", kPatience), MessageSocketResult::kClosed) << "later sends fail";
    std::string message;
    // Shutting down keeps what was already queued: "first" is still delivered, and only then does
    // receive report kClosed.
    ASSERT_EQ(talkingEnd.receive(message, 0), MessageSocketResult::kOk);
    EXPECT_EQ(message, "first");
    EXPECT_EQ(talkingEnd.receive(message, 0), MessageSocketResult::kClosed);
}
