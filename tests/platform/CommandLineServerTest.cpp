/*
 * Tests a server that listens at a socket path and answers each line of text with one reply line.
 * The fixture gives it a handler that echoes the command, or blocks on "wait", which lets a test
 * keep a client busy for as long as it likes. Handlers run on the server's threads, so tests poll
 * the fixture's counters and the server's client count before taking the next step. Limits on line
 * length, peer user, client places, idle time and threads are each driven through real client
 * connections.
 */
#include "CommandLineServer.h"
#include "LineClient.h"
#include "MonotonicClock.h"
#include "ServerTestSupport.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using Vantrel::Platform::CommandLineServer;
using Vantrel::Platform::MessageSocketResult;

namespace {

// Answers "<command>!"; "wait" holds its client until the client hangs up.
class CommandLineServerTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        // The server is only built here; each test starts it, which leaves room to change the
        // allowed user or rebuild it with other limits first.
        makeServer(CommandLineServer::Limits{}, nullptr);
    }
    void makeServer(CommandLineServer::Limits limits, const Vantrel::Platform::TickSource* clock) {
        // Without this the old server would live on until the new one had been built.
        m_server.reset();
        m_server = std::make_unique<CommandLineServer>(
            [this](const std::string& command) {
                if (command == "wait") {
                    ++m_waiting;
                    // Turns true when this command's client hangs up, and also when the server is
                    // being stopped, so a blocked handler cannot hold up the destructor.
                    while (!CommandLineServer::callerHasHungUp())
                        std::this_thread::yield();
                    // Lowered before m_gaveUp is raised, so a test that sees the wait given up no
                    // longer finds it counted as waiting.
                    --m_waiting;
                    ++m_gaveUp;
                }
                return command + "!";
            },
            limits, clock);
    }
    void TearDown() override {
        // The handler uses the counters, which are declared after the server and so would be
        // destroyed before it. Ending the server here finishes its threads while the counters
        // still exist.
        m_server.reset();
        TempDataFolder::TearDown();
    }
    std::string path() const { return runtimeDir() + "/ipc/Test"; }

    std::unique_ptr<CommandLineServer> m_server;
    // Atomic because handler threads write the counters while the test thread reads them.
    std::atomic<int> m_waiting{0};
    std::atomic<int> m_gaveUp{0};
};

} // namespace

TEST_F(CommandLineServerTest, EachLineGetsOneReplyInOrderHoweverTheBytesArrive) {
    ASSERT_EQ(m_server->start(path()), MessageSocketResult::kOk);
    LineClient client;
    ASSERT_TRUE(client.connect(path()));
    // Split lines, two lines in one send, a CR before the LF, an empty line, and UTF-8 passed as bytes.
    ASSERT_TRUE(client.sendRaw("pi"));
    // The first three bytes complete "ping" from the send before. The CR is dropped, and the bare
    // LF counts as an empty command whose reply is just "!".
    ASSERT_TRUE(client.sendRaw("ng\nconnect A\r\n\nK\xC3\xB6ln\n"));
    EXPECT_EQ(client.readLine(), "ping!");
    EXPECT_EQ(client.readLine(), "connect A!");
    EXPECT_EQ(client.readLine(), "!");
    EXPECT_EQ(client.readLine(), "K\xC3\xB6ln!");
    // A second client is served beside the first.
    LineClient other;
    ASSERT_TRUE(other.connect(path()));
    EXPECT_EQ(other.ask("two"), "two!");
    EXPECT_EQ(client.ask("one"), "one!");
}

TEST_F(CommandLineServerTest, AnOverlongLineGetsErrorAndItsClientIsDropped) {
    ASSERT_EQ(m_server->start(path()), MessageSocketResult::kOk);
    LineClient client;
    ASSERT_TRUE(client.connect(path()));
    // No LF is sent: one byte over the limit is enough for the refusal, without waiting for the
    // line to end.
    ASSERT_TRUE(client.sendRaw(std::string(CommandLineServer::kMaxLine + 1, 'x')));
    EXPECT_EQ(client.readLine(), "error");
    EXPECT_EQ(client.readLine(), "<closed>");
    // The server goes on for others, and a line of the limit itself is taken.
    LineClient next;
    ASSERT_TRUE(next.connect(path()));
    const std::string longest(CommandLineServer::kMaxLine, 'y');
    EXPECT_EQ(next.ask(longest), longest + "!");
}

TEST_F(CommandLineServerTest, APeerOfAnotherUserGetsNoReply) {
    // The test connects as its own user, so allowing only a different uid makes it the foreign
    // peer.
    m_server->setAllowedPeerUid(::geteuid() + 1);
    ASSERT_EQ(m_server->start(path()), MessageSocketResult::kOk);
    LineClient client;
    ASSERT_TRUE(client.connect(path()));
    // The result is not checked, since the server may have closed the connection already.
    client.sendRaw("ping\n");
    EXPECT_EQ(client.readLine(), "<closed>");
}

TEST_F(CommandLineServerTest, AClientThatHangsUpDuringAWaitFreesItsThread) {
    ASSERT_EQ(m_server->start(path()), MessageSocketResult::kOk);
    LineClient client;
    ASSERT_TRUE(client.connect(path()));
    ASSERT_TRUE(client.sendRaw("wait\n"));
    ASSERT_TRUE(LineClient::eventually([&] { return m_waiting == 1; }));
    EXPECT_EQ(m_server->clientCount(), 1u);
    client.hangUp();
    // Both are polled together because the handler returns before its client is taken off the
    // count.
    ASSERT_TRUE(LineClient::eventually([&] { return m_gaveUp == 1 && m_server->clientCount() == 0; }));
}

TEST_F(CommandLineServerTest, ASecondServerAtThePathIsRefusedAndStoppingEndsAWait) {
    ASSERT_EQ(m_server->start(path()), MessageSocketResult::kOk);
    CommandLineServer second([](const std::string&) { return std::string(); });
    EXPECT_EQ(second.start(path()), MessageSocketResult::kInUse);
    LineClient client;
    ASSERT_TRUE(client.connect(path()));
    ASSERT_TRUE(client.sendRaw("wait\n"));
    // The command must be running before the server goes; otherwise it might never start and
    // m_gaveUp would stay 0.
    ASSERT_TRUE(LineClient::eventually([&] { return m_waiting == 1; }));
    // The destructor joins the waiting thread: the wait sees the stop.
    m_server.reset();
    // No polling is needed once the threads are joined. The client is still connected, so only the
    // stop can have ended the wait.
    EXPECT_EQ(m_gaveUp, 1);
}

TEST_F(CommandLineServerTest, IdleClientsCannotLockOthersOutAndAClientAskingIsNeverIdle) {
    SharedTestClock clock;
    // Eight places and a time-out of 1000 on the test's own clock, which moves only when the test
    // moves it.
    makeServer(CommandLineServer::Limits{8, 1000}, &clock);
    ASSERT_EQ(m_server->start(path()), MessageSocketResult::kOk);
    std::vector<LineClient> idle(8);
    for (std::size_t index = 0; index < idle.size(); ++index) {
        ASSERT_TRUE(idle[index].connect(path()));
        // Each client must be counted before the clock moves, so that they have distinct idle
        // times: the first dates from 0, the second from 10, the last from 70.
        ASSERT_TRUE(LineClient::eventually([&] { return m_server->clientCount() == index + 1; }));
        clock.m_now += 10;
    }
    ASSERT_TRUE(idle.back().sendRaw("pi")); // half a line is no line

    LineClient ninth;
    ASSERT_TRUE(ninth.connect(path()));
    EXPECT_EQ(ninth.ask("ping"), "ping!");
    EXPECT_EQ(idle.front().readLine(), "<closed>") << "the one idle longest made room";
    EXPECT_EQ(idle[1].ask("still here"), "still here!");

    // Within the time-out: one waits for its reply, one has a line queued behind a wait of its own.
    LineClient waiter;
    LineClient queued;
    // The ninth client is in and the displaced one is gone. Two more then leave, so the next two
    // connections find free places and push nobody out.
    ASSERT_TRUE(LineClient::eventually([&] { return m_server->clientCount() == 8; }));
    idle[2].hangUp();
    idle[3].hangUp();
    ASSERT_TRUE(LineClient::eventually([&] { return m_server->clientCount() == 6; }));
    ASSERT_TRUE(waiter.connect(path()));
    ASSERT_TRUE(queued.connect(path()));
    ASSERT_TRUE(waiter.sendRaw("wait\n"));
    ASSERT_TRUE(queued.sendRaw("wait\nlater\n"));
    // Both waits must have begun before the clock jumps, or their clients could still count as
    // idle.
    ASSERT_TRUE(LineClient::eventually([&] { return m_waiting == 2; }));
    // The clock goes from 80 to 1080. The second client and the ninth last asked at 80, so they
    // are idle for exactly 1000, which is already enough to be dropped.
    clock.m_now += 1000; // every client asking nothing is idle past the time-out
    for (LineClient* gone : {&idle[1], &idle[4], &idle.back(), &ninth})
        EXPECT_EQ(gone->readLine(), "<closed>");
    // Six clients go, though only four were read above; the count covers the other two and leaves
    // the waiter and the queued one.
    ASSERT_TRUE(LineClient::eventually([&] { return m_server->clientCount() == 2; }));
    EXPECT_EQ(m_waiting, 2) << "a client waiting for its reply is never idle";
    waiter.hangUp();
    EXPECT_TRUE(LineClient::eventually([&] { return m_gaveUp == 1 && m_server->clientCount() == 1; }));
}

TEST_F(CommandLineServerTest, WhenEveryPlaceHasACommandRunningANewcomerIsClosed) {
    makeServer(CommandLineServer::Limits{2, 1000}, nullptr);
    ASSERT_EQ(m_server->start(path()), MessageSocketResult::kOk);
    LineClient waiters[2];
    for (LineClient& waiter : waiters) {
        ASSERT_TRUE(waiter.connect(path()));
        ASSERT_TRUE(waiter.sendRaw("wait\n"));
    }
    // With both commands running there is no idle client to displace, so the newcomer is the one
    // turned away.
    ASSERT_TRUE(LineClient::eventually([&] { return m_waiting == 2; }));
    LineClient newcomer;
    ASSERT_TRUE(newcomer.connect(path()));
    EXPECT_EQ(newcomer.readLine(), "<closed>");
    waiters[0].hangUp();
    ASSERT_TRUE(LineClient::eventually([&] { return m_server->clientCount() == 1; }));
    LineClient later;
    ASSERT_TRUE(later.connect(path()));
    EXPECT_EQ(later.ask("ping"), "ping!");
}

TEST_F(CommandLineServerTest, AFloodOfNewcomersStartsOnlyABoundedNumberOfThreads) {
    makeServer(CommandLineServer::Limits{2, 60000}, nullptr);
    ASSERT_EQ(m_server->start(path()), MessageSocketResult::kOk);
    // Taken after the start, so threads the server already runs are not charged to the flood.
    const int before = ThreadCount();
    int most = before;
    std::vector<LineClient> flood(60);
    for (LineClient& client : flood) {
        ASSERT_TRUE(client.connect(path()));
        // Sampled after every connection, to catch the peak and not just the final number.
        most = std::max(most, ThreadCount());
    }
    // Each newcomer takes an idle one's place; those dropped end on their own, a few at a time (twice the
    // places, and a thread or two that has finished but not yet been joined).
    EXPECT_LE(most - before, 8);
    // Dropped clients leave the count with some delay. The flood's sockets are still open, so the
    // last client gets in by displacing an idle one.
    ASSERT_TRUE(LineClient::eventually([&] { return m_server->clientCount() <= 2; }));
    LineClient last;
    ASSERT_TRUE(last.connect(path()));
    EXPECT_EQ(last.ask("ping"), "ping!");
}
