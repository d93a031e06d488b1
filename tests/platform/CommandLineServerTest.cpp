#include "CommandLineServer.h"
#include "LineClient.h"
#include "MonotonicClock.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

using Vantrel::Platform::CommandLineServer;
using Vantrel::Platform::MessageSocketResult;

namespace {

// Answers "<command>!"; "wait" holds its client until the client hangs up.
class CommandLineServerTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        m_server = std::make_unique<CommandLineServer>([this](const std::string& command) {
            if (command == "wait") {
                ++m_waiting;
                while (!CommandLineServer::callerHasHungUp())
                    std::this_thread::yield();
                --m_waiting;
                ++m_gaveUp;
            }
            return command + "!";
        });
    }
    void TearDown() override {
        m_server.reset();
        TempDataFolder::TearDown();
    }
    std::string path() const { return runtimeDir() + "/ipc/Test"; }

    std::unique_ptr<CommandLineServer> m_server;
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
    m_server->setAllowedPeerUid(::geteuid() + 1);
    ASSERT_EQ(m_server->start(path()), MessageSocketResult::kOk);
    LineClient client;
    ASSERT_TRUE(client.connect(path()));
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
    ASSERT_TRUE(LineClient::eventually([&] { return m_gaveUp == 1 && m_server->clientCount() == 0; }));
}

TEST_F(CommandLineServerTest, ASecondServerAtThePathIsRefusedAndStoppingEndsAWait) {
    ASSERT_EQ(m_server->start(path()), MessageSocketResult::kOk);
    CommandLineServer second([](const std::string&) { return std::string(); });
    EXPECT_EQ(second.start(path()), MessageSocketResult::kInUse);
    LineClient client;
    ASSERT_TRUE(client.connect(path()));
    ASSERT_TRUE(client.sendRaw("wait\n"));
    ASSERT_TRUE(LineClient::eventually([&] { return m_waiting == 1; }));
    // The destructor joins the waiting thread: the wait sees the stop.
    m_server.reset();
    EXPECT_EQ(m_gaveUp, 1);
}
