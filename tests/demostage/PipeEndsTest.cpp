#include "CommandPipeServer.h"
#include "CommandQueue.h"
#include "StageRuntimeFixture.h"
#include "StreamSender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

namespace {

constexpr int kPatience = 10000;

std::string Bytes(const ControllerCommand& command) {
    const ControllerCommand::Bytes bytes = command.toBytes();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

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
        while (codes.size() < count && std::chrono::steady_clock::now() < deadline) {
            m_queueStorage->waitForCommand(std::chrono::milliseconds(100));
            while (const std::optional<ControllerCommand> command = m_queueStorage->takeOldest())
                codes.push_back(command->m_code);
        }
        return codes;
    }

    std::unique_ptr<CommandQueue> m_queueStorage;
    LockedLog m_log;
};

} // namespace

TEST_F(PipeEndsTest, ServerQueuesEveryCommandOfEachConnectionInOrder) {
    CommandPipeServer server(*m_queueStorage, m_log);
    ASSERT_EQ(server.start(commandPath()), MessageSocketResult::kOk);

    MessageSocket kept; // one connection for several commands
    ASSERT_EQ(kept.connect(commandPath(), kPatience), MessageSocketResult::kOk);
    for (std::int32_t code : {1023, 1024, 1005})
        ASSERT_EQ(kept.send(Bytes(ControllerCommand::make(code)), kPatience), MessageSocketResult::kOk);
    EXPECT_EQ(takeCodes(3), (std::vector<std::int32_t>{1023, 1024, 1005}));

    {
        MessageSocket single; // one command per connection, as a pipe transaction sends it
        ASSERT_EQ(single.connect(commandPath(), kPatience), MessageSocketResult::kOk);
        std::string longer = Bytes(ControllerCommand::make(1010, 50)) + "trailing bytes";
        ASSERT_EQ(single.send(longer, kPatience), MessageSocketResult::kOk);
    }
    const std::vector<std::int32_t> codes = takeCodes(1);
    ASSERT_EQ(codes, (std::vector<std::int32_t>{1010}));
}

TEST_F(PipeEndsTest, ServerDropsShortMessagesAndEndsAConnectionOnAnOversizedOne) {
    CommandPipeServer server(*m_queueStorage, m_log);
    ASSERT_EQ(server.start(commandPath()), MessageSocketResult::kOk);
    MessageSocket client;
    ASSERT_EQ(client.connect(commandPath(), kPatience), MessageSocketResult::kOk);
    ASSERT_EQ(client.send(std::string(27, '\1'), kPatience), MessageSocketResult::kOk);
    ASSERT_EQ(client.send(Bytes(ControllerCommand::make(1032)), kPatience), MessageSocketResult::kOk);
    EXPECT_EQ(takeCodes(1), (std::vector<std::int32_t>{1032}));
    EXPECT_TRUE(m_log.has("dropped a command message of 27 bytes"));

    ASSERT_EQ(client.send(std::string(CommandPipeServer::kMaxMessage + 1, '\0'), kPatience),
              MessageSocketResult::kOk);
    std::string reply;
    EXPECT_EQ(client.receive(reply, kPatience), MessageSocketResult::kClosed) << "the reader closes its end";
    EXPECT_TRUE(m_queueStorage->looksEmpty());
}

TEST_F(PipeEndsTest, ASecondServerOfTheSamePipeIsRefused) {
    CommandPipeServer first(*m_queueStorage, m_log);
    ASSERT_EQ(first.start(commandPath()), MessageSocketResult::kOk);
    CommandPipeServer second(*m_queueStorage, m_log);
    EXPECT_EQ(second.start(commandPath()), MessageSocketResult::kInUse);
    first.stop();
    EXPECT_EQ(second.start(commandPath()), MessageSocketResult::kOk);
}

TEST_F(PipeEndsTest, SenderKeepsOrderAndFindsARestartedServer) {
    StreamSender sender(streamPath(), m_log, kPatience);
    StreamMessage sample;
    sample.m_ts = 1;
    sender.send(sample); // nobody listens: lost at once
    EXPECT_FALSE(sender.isConnected());

    auto serve = [&](int firstTs, int count) {
        MessageSocket listener;
        ASSERT_EQ(listener.listen(streamPath()), MessageSocketResult::kOk);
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
        EXPECT_EQ(listener.accept(connection, 0), MessageSocketResult::kTimedOut) << "one connection only";
    };
    serve(10, 200);
    // The main program restarts: the next sample finds the new server.
    serve(500, 5);
}
