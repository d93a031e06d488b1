/*
 * Runs a stream server on a pipe in the test's folder and plays the stages that send it samples. A
 * sample goes as one message over a client socket into the fixture's queue, and reading the
 * hardware's channel takes it from there to the engine, where the tests look at it. They cover
 * message sizes, the order within a connection, the limit on open connections, silent connections
 * and the count of ended streams. Limits on silence run on a clock that the test moves by hand,
 * while waits for the server's own work use real time with a deadline. The last test checks the
 * decoding of a message without any server.
 */
#include "HardwareTestSupport.h"
#include "MessageSocket.h"
#include "ServerTestSupport.h"
#include "StreamPipeReader.h"
#include "StreamPipeServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

// Makes a message of any length from a record: a shorter one is cut off, a longer one filled up.
// With a 64 byte record, size 40 keeps the first 40 bytes, and size 65 adds one byte 0x7f after
// the whole record.
std::string Message(const StreamMessage& sample, std::size_t size = StreamMessage::kByteSize) {
    const StreamMessage::Bytes bytes = sample.toBytes();
    std::string message(reinterpret_cast<const char*>(bytes.data()), std::min(size, bytes.size()));
    message.resize(size, '\x7f');
    return message;
}

// The time stamp serves as the sample's identity, by which the tests recognise it on arrival.
StreamMessage Stamped(std::int32_t ts, float load = 0) {
    StreamMessage sample;
    sample.m_ts = ts;
    sample.m_l = load;
    return sample;
}

// A server of the test's own on the fixture's queue, in the test's runtime folder.
class StreamPipeServerTest : public HardwareFixture {
protected:
    void SetUp() override {
        HardwareFixture::SetUp();
        m_path = MessageSocket::pipePath("TestStreamPipe");
        // Built but not started. The constructor doesn't listen on the path yet, so a test can
        // still put a server with other limits in its place or occupy the pipe first.
        m_server = std::make_unique<StreamPipeServer>(*m_queue, m_path);
    }
    std::uint32_t lockTimeoutMs() const override { return SampleQueue::kLockTimeoutMs; }
    void TearDown() override {
        // The server works on the queue of the base fixture and has to be gone before that is torn
        // down.
        m_server.reset();
        HardwareFixture::TearDown();
    }
    // The server's listener shows up while the client retries; a connect answers at once either way.
    MessageSocket connect() {
        MessageSocket client;
        // After a minute the socket is returned even if it isn't connected; the failure then shows
        // at the test's next send or receive.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (client.connect(m_path, 1000) != MessageSocketResult::kOk &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return client;
    }
    void send(MessageSocket& client, const std::string& message) {
        // A failed ASSERT leaves only this helper, so the test itself runs on.
        ASSERT_EQ(client.send(message, 60000), MessageSocketResult::kOk);
    }
    // Drains until the intake has `count` samples (or a minute went by).
    void drainUntil(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (m_engine.m_received.size() < count && std::chrono::steady_clock::now() < deadline) {
            // Reading the channel is what moves samples from the queue to the engine. Without this
            // call m_received would not grow, however long the loop waited.
            m_hardware->readChannel(0);
            std::this_thread::yield();
        }
        // The count has to match exactly, so a sample that arrives twice fails here as well as one
        // that is missing.
        ASSERT_EQ(m_engine.m_received.size(), count);
    }

    std::string m_path;
    SharedTestClock m_clock; // outlives the server
    std::unique_ptr<StreamPipeServer> m_server;
};

TEST_F(StreamPipeServerTest, EveryConnectionsSamplesArriveInOrderAndBadMessagesLoseNothingElse) {
    m_server->start();
    MessageSocket first = connect();
    StreamMessage full = Stamped(1, 12.5f);
    full.m_sn = 3;
    full.m_ex = 3;
    send(first, Message(full));
    StreamMessage partial = Stamped(2);
    partial.m_mv = 7;
    partial.m_e1 = 4.0f;
    partial.m_d = 1.5f;
    // The cut at 40 bytes falls before e1: the 4.0 set there never gets sent, while the kind and d
    // do arrive.
    send(first, Message(partial, 40));
    // One byte too long and therefore refused whole. The connection stays usable, as the samples
    // sent after it on the same socket show.
    send(first, Message(Stamped(99), StreamMessage::kByteSize + 1));
    for (std::int32_t ts = 3; ts <= 200; ++ts)
        send(first, Message(Stamped(ts)));
    MessageSocket second = connect();
    send(second, Message(Stamped(1000)));

    // 200 samples from the first connection, stamps 1 to 200, and one from the second.
    drainUntil(201);
    // The two connections interleave; each keeps its own order.
    std::vector<StreamMessage> fromFirst;
    for (const StreamMessage& sample : m_engine.m_received)
        if (sample.m_ts != 1000)
            fromFirst.push_back(sample);
    ASSERT_EQ(fromFirst.size(), 200u);
    EXPECT_EQ(fromFirst[0], full) << "step 3 and load 12.5 as sent";
    const StreamMessage& shortOne = fromFirst[1];
    EXPECT_EQ(shortOne.m_mv, 7) << "the kind comes from the message";
    EXPECT_FLOAT_EQ(shortOne.m_d, 1.5f);
    EXPECT_FLOAT_EQ(shortOne.m_e1, 0) << "fields from e1 on stay as in a fresh record";
    EXPECT_EQ(shortOne.m_ex, 0);
    // Stamp and position go together, index 0 with stamp 1. Had the long message got through, its
    // stamp 99 would stand at index 2 and shift the rest.
    for (std::size_t index = 0; index < fromFirst.size(); ++index)
        EXPECT_EQ(fromFirst[index].m_ts, static_cast<std::int32_t>(index + 1)) << "the long one was refused";
    EXPECT_TRUE(m_log.waitFor("refused a stream message longer than 64 bytes"));
    EXPECT_EQ(m_log.count("refused a stream message"), 1u);
    EXPECT_EQ(m_log.count("dropped"), 0u);

    // A stage that went away leaves nothing behind; a new connection is served.
    first.close();
    second.close();
    MessageSocket third = connect();
    send(third, Message(Stamped(2000)));
    drainUntil(202);
    EXPECT_EQ(m_engine.m_received.back().m_ts, 2000);
}

TEST_F(StreamPipeServerTest, APipeHeldByAnotherServerIsLoggedOnceAndTheServerStopsCleanly) {
    MessageSocket other;
    // Holds the path before the server starts, so the server finds it taken.
    ASSERT_EQ(other.listen(m_path), MessageSocketResult::kOk);
    m_server->start();
    EXPECT_TRUE(m_log.waitFor("StreamPipeServer could not serve"));
    // Stopping before the count leaves no server running that could still add a line.
    m_server->stop();
    EXPECT_EQ(m_log.count("could not serve"), 1u);
}

TEST_F(StreamPipeServerTest, IdleConnectionsStartNoThreadAndCannotKeepTheStageOut) {
    SharedTestClock& clock = m_clock;
    // The limits are 4 open connections, 1000 ms of silence and 10 log lines a second. The clock
    // is the fixture's and moves only when the test moves it.
    m_server = std::make_unique<StreamPipeServer>(*m_queue, m_path, StreamPipeServer::Limits{4, 1000, 10}, clock);
    m_server->start();
    MessageSocket first = connect();
    // Counted once a connection stands, so the threads the server runs on are already included.
    const int threads = ThreadCount();
    // A hundred times the limit, all connected without sending anything. With a thread for each
    // connection, the count below would rise.
    std::vector<MessageSocket> idle(400);
    for (MessageSocket& connection : idle)
        ASSERT_EQ(connection.connect(m_path, 60000), MessageSocketResult::kOk);

    clock.m_now += 10; // the stage is the last to be active
    MessageSocket stage = connect();
    send(stage, Message(Stamped(7)));
    drainUntil(1);
    EXPECT_EQ(m_engine.m_received.back().m_ts, 7);
    clock.m_now += 10;
    EXPECT_EQ(ThreadCount(), threads);
    std::string reply;
    // The first connection was the earliest and never sent anything, so it is among those that had
    // to go.
    EXPECT_EQ(first.receive(reply, 60000), MessageSocketResult::kClosed) << "crowded out";

    // More idle ones crowd out the oldest silent ones, never the stage that streams.
    std::vector<MessageSocket> later(10);
    for (MessageSocket& connection : later)
        ASSERT_EQ(connection.connect(m_path, 60000), MessageSocketResult::kOk);
    // Even the last of the 400 is gone after ten newer ones, while the stage, active more
    // recently, can still send.
    EXPECT_EQ(idle.back().receive(reply, 60000), MessageSocketResult::kClosed);
    send(stage, Message(Stamped(8)));
    drainUntil(2);
    EXPECT_EQ(m_engine.m_received.back().m_ts, 8);
    EXPECT_TRUE(m_log.waitFor("more than 4 were open at once"));
    EXPECT_LE(m_log.lines().size(), 10u) << "the log's budget for the second";

    // Moves the clock by the full silence limit at once, so the stage is closed as well although
    // it streamed before.
    clock.m_now += 1000; // every one of them is idle now
    EXPECT_EQ(stage.receive(reply, 60000), MessageSocketResult::kClosed);
    EXPECT_EQ(later.back().receive(reply, 60000), MessageSocketResult::kClosed);
    m_server->stop();
    // With over 400 closings and a small budget, lines are left out; the note about them is
    // awaited after the stop.
    EXPECT_TRUE(m_log.waitFor("more lines left out"));
    EXPECT_TRUE(m_log.waitFor("sent nothing for 1000 ms"));
}

// The stage keeps its connection while it runs: only a close by the peer counts as the stream's end, not
// one the server made.
TEST_F(StreamPipeServerTest, OnlyAConnectionItsPeerClosedCountsAsAnEndedStream) {
    m_server = std::make_unique<StreamPipeServer>(*m_queue, m_path, StreamPipeServer::Limits{4, 1000, 10}, m_clock);
    m_server->start();
    MessageSocket idle = connect();
    send(idle, Message(Stamped(1)));
    drainUntil(1);
    // Exactly the limit of 1000 ms is enough for the server to close the connection.
    m_clock.m_now += 1000;
    std::string reply;
    EXPECT_EQ(idle.receive(reply, 60000), MessageSocketResult::kClosed) << "closed by the server";
    // Checked after the client has seen the close, so the server's own closing has already
    // happened and still isn't counted.
    EXPECT_EQ(m_server->streamsEnded(), 0u);

    MessageSocket stage = connect();
    send(stage, Message(Stamped(2)));
    drainUntil(2);
    stage.close();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The server notices the peer's close in its own time, so the count is awaited and not read at
    // once.
    while (m_server->streamsEnded() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(m_server->streamsEnded(), 1u);
    EXPECT_TRUE(m_log.waitFor("the stage closed its connection"));
}

TEST_F(StreamPipeServerTest, SamplesSentBeforeTheServerClosesAConnectionAreNeverLost) {
    // Only two connections may be open, so nearly every new stage pushes out an older one that has
    // just sent its sample.
    m_server = std::make_unique<StreamPipeServer>(*m_queue, m_path, StreamPipeServer::Limits{2, 1000, 10}, m_clock);
    m_server->start();
    std::vector<MessageSocket> stages(50);
    // A stage crowded out before it sent connects again with the same sample, as the stage does.
    for (std::size_t index = 0; index < stages.size(); ++index) {
        const std::string sample = Message(Stamped(static_cast<std::int32_t>(index)));
        // A failed send is repeated on a new connection with the same sample. The exact count in
        // drainUntil then shows that no sample got in twice.
        do
            stages[index] = connect();
        while (stages[index].send(sample, 60000) != MessageSocketResult::kOk);
    }
    drainUntil(stages.size());
    // All but two were crowded out, each after what it sent was queued.
    const auto closedCount = [&] {
        return std::count_if(stages.begin(), stages.end(), [](const MessageSocket& s) { return s.peerHasHungUp(); });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // 50 stages less the 2 allowed make 48. Each client learns of its close at its own time, hence
    // the wait.
    while (closedCount() < 48 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(closedCount(), 48);
    std::vector<std::int32_t> stamps;
    for (const StreamMessage& sample : m_engine.m_received)
        stamps.push_back(sample.m_ts);
    // Samples of different connections may arrive in any order, so they are sorted before each
    // stamp from 0 to 49 is looked for.
    std::sort(stamps.begin(), stamps.end());
    for (std::size_t index = 0; index < stages.size(); ++index)
        EXPECT_EQ(stamps[index], static_cast<std::int32_t>(index));
}

TEST(StreamPipeReaderTest, AMessageFillsAFreshRecordFromTheStartAndNeverPastIt) {
    StreamMessage sample;
    sample.m_tn = 5;
    sample.m_ex = 1;
    EXPECT_EQ(StreamPipeReader::sampleOf(Message(sample)), sample);
    // Eight bytes reach far enough for m_tn but not for m_ex, which stays 0. The kind isn't
    // reached either and keeps the 2 of a fresh record.
    const std::optional<StreamMessage> head = StreamPipeReader::sampleOf(Message(sample, 8));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->m_tn, 5);
    EXPECT_EQ(head->m_ex, 0);
    EXPECT_EQ(head->m_mv, 2);
    // An empty message gives no sample, not one with default values.
    EXPECT_FALSE(StreamPipeReader::sampleOf(""));
    EXPECT_FALSE(StreamPipeReader::sampleOf(Message(sample, 65)));
}

} // namespace
