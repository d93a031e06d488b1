#include "../settings/stand/DeflectionTestSupport.h"

#include "LineClient.h"
#include "MonotonicClock.h"
#include "TempDataFolder.h"
#include "VntConnect.h"
#include "VntConnectMailbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The command server as the product starts it, with a mailbox of the test's own.
class VntConnectTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        SetupIpcServer(VntConnectCallback);
        ASSERT_TRUE(m_client.connect(CommandServerPath()));
    }
    void TearDown() override {
        StopIpcServer();
        TempDataFolder::TearDown();
    }

    VntConnectMailbox m_mailbox;
    ZendalInstanceSeam<VntConnectMailbox>::Scoped m_useMailbox{&m_mailbox};
    LineClient m_client;
};

struct ConnectCommandCase {
    const char* command;
    const char* reply;
    const wchar_t* peerAfter;
};

} // namespace

TEST_F(VntConnectTest, CommandsGetTheirRepliesInTheOrderOfTheWords) {
    const ConnectCommandCase cases[] = {
        {"connect Lab PC 2", "Ok", L"Lab PC 2"},
        {"disconnect", "Ok", L"Lab PC 2"},
        {"connect", "Ok", L""},
        {"connect:Rig", "Ok", L"Rig"},
        {"ping", "This is the J5.", L"Rig"},
        {"ping me", "This is the J5.", L"Rig"},
        {"Ping", "error", L"Rig"},
        {"hello", "error", L"Rig"},
        {"", "error", L"Rig"},
        {"tell nobody listens", "Ok", L"Rig"},
        {"connect Zürich", "Ok", L"Zürich"},
    };
    for (const ConnectCommandCase& c : cases) {
        EXPECT_EQ(m_client.ask(c.command), c.reply) << c.command;
        EXPECT_EQ(VntConnectPeerName(), c.peerAfter) << c.command;
    }
    // The told text stays in the box, but a later listen waits for the next post.
    EXPECT_EQ(m_mailbox.text(), L"nobody listens");
}

TEST_F(VntConnectTest, TheCommandsWriteTheirDebugLogLines) {
    DebugLogCapture log;
    if (!log.reachesWriter())
        GTEST_SKIP() << "the debug-log writer of this process is bound to another runtime folder; "
                        "run this test on its own (ctest does)";
    const std::wstring common = L" \nVntConnect received something\nVntConnect: command ";
    const struct {
        const wchar_t* command;
        const wchar_t* lines;
    } cases[] = {
        {L"connect Lab PC 2", L"\"connect Lab PC 2\"\nVntConnect: CONNECTED to \"Lab PC 2\"\n"},
        {L"disconnect", L"\"disconnect\"\nVntConnect: DISCONNECTED from \"Lab PC 2\"\n"},
        {L"ping", L"\"ping\"\n"},
        {L"tell x y", L"\"tell x y\"\nVntConnect: TELL 'x y'\n"},
        {L"Ping", L"\"Ping\"\nVntConnect: ERROR: unknown command \"Ping\"\n"},
    };
    for (const auto& c : cases) {
        HandleVntConnectCommand(c.command);
        EXPECT_EQ(log.takeText(), common + c.lines);
    }
    // A listen logs its line before it waits, and answers the next post.
    std::wstring heard;
    std::thread listener([&heard] { heard = HandleVntConnectCommand(L"listen step 5"); });
    const bool waiting = LineClient::eventually([&] { return m_mailbox.isWaiting(); });
    m_mailbox.post(L"go");
    listener.join();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(heard, L"go");
    EXPECT_EQ(log.takeText(), common + L"\"listen step 5\"\nVntConnect: LISTEN 'step 5'\n");
}

TEST_F(VntConnectTest, ListenGetsTheNextTellStepScriptText) {
    m_mailbox.post(L"old");
    ASSERT_TRUE(m_client.sendRaw("listen step 5\n"));
    ASSERT_TRUE(LineClient::eventually([&] { return m_mailbox.isWaiting(); }));
    // A tell step's message that is no script posts nothing; the script's text after "script:" does.
    EXPECT_FALSE(m_mailbox.postScript(L"Mount the specimen"));
    EXPECT_TRUE(m_mailbox.postScript(L"script:done"));
    // The box wakes the listener at once (no half-second polling), so the reply comes well within the
    // 600 ms a client may count on; the wait here is only the patience of a loaded machine.
    EXPECT_EQ(m_client.readLine(), "done");
    // The same client goes on with other commands.
    EXPECT_EQ(m_client.ask("ping"), "This is the J5.");
}

TEST_F(VntConnectTest, AListenerThatHangsUpStopsWaitingAndOthersAreServedMeanwhile) {
    ASSERT_TRUE(m_client.sendRaw("listen\n"));
    ASSERT_TRUE(LineClient::eventually([&] { return m_mailbox.isWaiting(); }));
    LineClient other;
    ASSERT_TRUE(other.connect(CommandServerPath()));
    EXPECT_EQ(other.ask("ping"), "This is the J5.");
    m_client.hangUp();
    EXPECT_TRUE(LineClient::eventually([&] { return !m_mailbox.isWaiting(); }));
}

TEST_F(VntConnectTest, EightIdleClientsLeaveRoomForANinth) {
    std::vector<LineClient> idle(7); // and the fixture's client, the first and so the idlest
    for (LineClient& client : idle)
        ASSERT_TRUE(client.connect(CommandServerPath()));
    LineClient ninth;
    ASSERT_TRUE(ninth.connect(CommandServerPath()));
    EXPECT_EQ(ninth.ask("ping"), "This is the J5.");
    EXPECT_EQ(m_client.readLine(), "<closed>");
    EXPECT_EQ(idle.back().ask("ping"), "This is the J5.");
}
