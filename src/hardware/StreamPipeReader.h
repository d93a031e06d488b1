#pragma once

#include "MessageSocket.h"
#include "SampleQueue.h"
#include "StreamMessage.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the connections of the stream pipe: every message becomes a sample at the back of the queue, in
// the order of its connection; the samples of one turn go into the queue together. A message shorter than a
// sample fills its first fields over a fresh record; a longer one is refused whole and logged, as is a sample
// the queue could not take in time.
class StreamPipeReader {
public:
    static constexpr std::size_t kMaxMessage = StreamMessage::kByteSize;
    // Messages taken from one connection before the others get their turn.
    static constexpr int kMessagesPerTurn = 256;

    using Log = std::function<void(const std::string&)>;

    StreamPipeReader(SampleQueue& queue, Log log);

    // Queues the messages that have arrived on the connection, without waiting; false once the
    // connection is over (closed by the peer, failed, or shut and read to its end).
    bool readAvailable(Vantrel::Platform::MessageSocket& connection);

    // The sample a message makes; nothing for an empty message or one longer than a sample.
    static std::optional<StreamMessage> sampleOf(std::string_view message);

private:
    // Queues the turn's samples, logging each that the queue could not take in time.
    void queueTurn();

    SampleQueue& m_queue;
    const Log m_log;
    // Kept between turns, so a turn allocates no list.
    std::vector<StreamMessagePtr> m_turn;
};
