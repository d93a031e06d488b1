/*
 * Runs both pipe ends against real connections: the server that takes commands into a queue, and
 * the sender that delivers samples to a listener. A command client connects, sends one message and
 * waits until the server closes the connection, and that close is its sign that the message has
 * been dealt with. The tests rely on this order: once the client has seen the close, the queue or
 * the log can be checked without further waiting. The sender works the other way round, keeping
 * one connection open for many samples.
 */
#include "CommandPipeServer.h"
#include "CommandQueue.h"
#include "CommandTransaction.h"
#include "ServerTestSupport.h"
#include "StageRuntimeFixture.h"
#include "StreamSender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

namespace {

using CommandTransaction::Bytes;

// Upper bound in milliseconds for a single wait. It is generous because a passing wait ends on its
// event, not on this time.
constexpr int kPatience = 10000;

// The queue sits behind a pointer because a plain member would be constructed before SetUp has
// prepared the folder.
class PipeEndsTest : public TempDataFolder {
protected:
    // Made after the test's runtime folder is set: the queue's lock lives in it.
    void SetUp() override {
        TempDataFolder::SetUp();
        m_queueStorage = std::make_unique<CommandQueue>();
    }

    std::string commandPath() const { return MessageSocket::pipePath(CommandPipeServer::kPipeName); }
    std::string streamPath() const { return MessageSocket::pipePath(StreamSender::kPipeName); }

    // The codes queued once `count` have arrived (waiting on the queue's own signal).
    std::vector<std::int32_t> takeCodes(std::size_t count) {
        std::vector<std::int32_t> codes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
        // Waits in slices of 100 ms so that the deadline is looked at again. On time-out the
        // result is shorter than asked for, and it can be longer, since each wake-up empties the
        // queue.
        while (codes.size() < count && std::chrono::steady_clock::now() < deadline) {
            m_queueStorage->waitForCommand(std::chrono::milliseconds(100));
            while (const std::optional<ControllerCommand> command = m_queueStorage->takeOldest())
                codes.push_back(command->m_code);
        }
        return codes;
    }

    std::unique_ptr<CommandQueue> m_queueStorage;
    LockedLog m_log;
    SharedTestClock m_clock;
};

} // namespace

TEST_F(PipeEndsTest, EachTransactionIsQueuedBeforeTheServerClosesIt) {
    CommandPipeServer server(*m_queueStorage, m_log);
    ASSERT_EQ(server.start(commandPath()), MessageSocketResult::kOk);
    // The close ends the client's wait long before its reply time-out, and the command is queued by then.
    for (int testNumber = 1; testNumber <= 100; ++testNumber) {
        ASSERT_EQ(CommandTransaction::Send(commandPath(), ControllerCommand::make(1023, testNumber), kPatience),
                  MessageSocketResult::kClosed);
        // Taken without waiting: if the server closed the connection before queueing the command,
        // this would come back empty.
        const std::optional<ControllerCommand> queued = m_queueStorage->takeOldest();
        ASSERT_TRUE(queued);
        EXPECT_EQ(queued->m_code, 1023);
        EXPECT_FLOAT_EQ(queued->m_data1, static_cast<float>(testNumber));
    }
}

TEST_F(PipeEndsTest, AConnectionCarriesOneCommandAndBadMessagesAreDroppedWithALogLine) {
    CommandPipeServer server(*m_queueStorage, m_log);
    ASSERT_EQ(server.start(commandPath()), MessageSocketResult::kOk);
    const std::string command = Bytes(ControllerCommand::make(1010, 50));
    struct Case {
        const char* name;
        std::string message;
        bool queued;
        const char* logged;
    };
    const Case cases[] = {
        {"longer than a command: the first 28 bytes", command + "trailing bytes", true, nullptr},
        {"shorter than a command", std::string(27, '\1'), false, "dropped a command message of 27 bytes"},
        {"longer than a pipe message", std::string(CommandPipeServer::kMaxMessage + 1, '\0'), false,
         "longer than 16384 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CommandTransaction::Send(commandPath(), c.message, kPatience), MessageSocketResult::kClosed);
        const std::optional<ControllerCommand> queued = m_queueStorage->takeOldest();
        EXPECT_EQ(queued.has_value(), c.queued);
        if (queued) {
            EXPECT_EQ(queued->m_code, 1010);
        }
        if (c.logged) {
            EXPECT_TRUE(m_log.has(c.logged));
        }
    }

    MessageSocket kept; // a second command on one connection is not taken
    ASSERT_EQ(kept.connect(commandPath(), kPatience), MessageSocketResult::kOk);
    ASSERT_EQ(kept.send(Bytes(ControllerCommand::make(1023)), kPatience), MessageSocketResult::kOk);
    EXPECT_EQ(takeCodes(1), (std::vector<std::int32_t>{1023}));
    std::string reply;
    // Waiting for the close comes first. A send made earlier could still be accepted into the open
    // connection, and the check after this one would then fail by chance.
    EXPECT_EQ(kept.receive(reply, kPatience), MessageSocketResult::kClosed);
    EXPECT_NE(kept.send(Bytes(ControllerCommand::make(1024)), kPatience), MessageSocketResult::kOk);
    EXPECT_TRUE(m_queueStorage->looksEmpty());
}

TEST_F(PipeEndsTest, IdleConnectionsStartNoThreadAndCannotKeepACommandOut) {
    SharedTestClock clock;
    // The limits are 4 waiting connections, 1000 ms for a client to send its command, and 10 log
    // lines per second. Time comes from the test clock, so the read time-out cannot strike until
    // the clock is moved.
    CommandPipeServer server(*m_queueStorage, m_log, {4, 1000, 10}, clock);
    ASSERT_EQ(server.start(commandPath()), MessageSocketResult::kOk);
    // Counted after the start, so the threads the server itself needs are already included.
    const int threads = ThreadCount();
    std::vector<MessageSocket> idle(300);
    for (MessageSocket& connection : idle)
        ASSERT_EQ(connection.connect(commandPath(), kPatience), MessageSocketResult::kOk);
    EXPECT_EQ(CommandTransaction::Send(commandPath(), ControllerCommand::make(1005, 0, 120), kPatience),
              MessageSocketResult::kClosed);
    EXPECT_EQ(ThreadCount(), threads);
    const std::optional<ControllerCommand> queued = m_queueStorage->takeOldest();
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->m_code, 1005);

    std::string reply;
    EXPECT_EQ(idle.front().receive(reply, kPatience), MessageSocketResult::kClosed) << "crowded out";
    EXPECT_TRUE(m_log.has("sent no command: more than 4 connections waited at once"));
    // With 300 idle clients and 4 places, nearly all are crowded out, and a log line for each
    // would swamp the log.
    EXPECT_LE(m_log.lineCount(), 10u) << "the log's budget for the second";

    clock.m_now += 1000; // the newest ones' read time-out
    EXPECT_EQ(idle.back().receive(reply, kPatience), MessageSocketResult::kClosed);
    server.stop();
    EXPECT_TRUE(m_log.has("more lines left out"));
    EXPECT_TRUE(m_log.has("sent no command within 1000 ms"));
}

// With room for only 2 waiting connections, 50 clients send at once and read afterwards. A server
// that closed crowded connections without first reading what had arrived would lose commands here.
TEST_F(PipeEndsTest, CommandsWrittenBeforeTheServerCloseAreNeverLostWhenConnectionsCrowd) {
    CommandPipeServer server(*m_queueStorage, m_log, {2, 1000, 10}, m_clock);
    ASSERT_EQ(server.start(commandPath()), MessageSocketResult::kOk);
    std::vector<MessageSocket> clients(50);
    for (std::size_t index = 0; index < clients.size(); ++index) {
        ASSERT_EQ(clients[index].connect(commandPath(), kPatience), MessageSocketResult::kOk);
        ASSERT_EQ(clients[index].send(Bytes(ControllerCommand::make(1023, static_cast<float>(index))), kPatience),
                  MessageSocketResult::kOk);
    }
    for (MessageSocket& client : clients) {
        std::string reply;
        ASSERT_EQ(client.receive(reply, kPatience), MessageSocketResult::kClosed);
    }
    // Each command carries its client's index, so this loop checks the order of arrival as well as
    // the number.
    for (std::size_t index = 0; index < clients.size(); ++index) {
        const std::optional<ControllerCommand> queued = m_queueStorage->takeOldest();
        ASSERT_TRUE(queued) << index;
        EXPECT_FLOAT_EQ(queued->m_data1, static_cast<float>(index));
    }
}

TEST_F(PipeEndsTest, ASecondServerOfTheSamePipeIsRefused) {
    CommandPipeServer first(*m_queueStorage, m_log);
    ASSERT_EQ(first.start(commandPath()), MessageSocketResult::kOk);
    CommandPipeServer second(*m_queueStorage, m_log);
    EXPECT_EQ(second.start(commandPath()), MessageSocketResult::kInUse);
    first.stop();
    // The same object can be started again after a refusal, once the first server has given up the
    // name.
    EXPECT_EQ(second.start(commandPath()), MessageSocketResult::kOk);
}

TEST_F(PipeEndsTest, SenderKeepsOrderAndFindsARestartedServer) {
    StreamSender sender(streamPath(), m_log, kPatience);
    StreamMessage sample;
    sample.m_ts = 1;
    // With no listener the sample is dropped and not kept for later, so the first round below
    // begins with its own time stamps.
    sender.send(sample); // nobody listens: lost at once
    EXPECT_FALSE(sender.isConnected());

    // One round of a listener's life. The listener is local, so it closes when the round ends and
    // the sender is left with a dead connection at the start of the next. The first sample of that
    // next round must still arrive.
    auto serve = [&](int firstTs, int count) {
        MessageSocket listener;
        ASSERT_EQ(listener.listen(streamPath()), MessageSocketResult::kOk);
        // Started after listen, so the sender finds the pipe at its first attempt. Until the join,
        // this thread is the one that touches sample and sender.
        std::thread producer([&] {
            for (int ts = firstTs; ts < firstTs + count; ++ts) {
                sample.m_ts = ts;
                sender.send(sample);
            }
        });
        MessageSocket connection;
        ASSERT_EQ(listener.accept(connection, kPatience), MessageSocketResult::kOk);
        for (int ts = firstTs; ts < firstTs + count; ++ts) {
            std::string message;
            ASSERT_EQ(connection.receive(message, kPatience), MessageSocketResult::kOk);
            ASSERT_EQ(message.size(), StreamMessage::kByteSize);
            const auto received = StreamMessage::fromBytes(
                std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size()));
            ASSERT_TRUE(received);
            EXPECT_EQ(received->m_ts, ts);
        }
        producer.join();
        // The zero time-out asks whether a further connection is already pending; after the join
        // the sender can no longer open one.
        EXPECT_EQ(listener.accept(connection, 0), MessageSocketResult::kTimedOut) << "one connection only";
    };
    serve(10, 200);
    // The main program restarts: the next sample finds the new server.
    serve(500, 5);
}
