/*
 * Drains one connection for one turn: each message is turned into a sample, collected in m_turn,
 * and the whole turn is handed to the queue at once.
 */
#include "StreamPipeReader.h"

#include "SampleMaker.h"
#include "SampleQueue.h"

#include <cstring>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

StreamPipeReader::StreamPipeReader(SampleQueue& queue, Log log) : m_queue(queue), m_log(std::move(log)) {}

std::optional<StreamMessage> StreamPipeReader::sampleOf(std::string_view message) {
    if (message.empty() || message.size() > StreamMessage::kByteSize)
        return std::nullopt;
    // Starting from a default record gives a short message its missing fields: 8 bytes set only
    // m_mv and m_tn, and the other fields keep their defaults.
    StreamMessage::Bytes bytes = StreamMessage{}.toBytes();
    std::memcpy(bytes.data(), message.data(), message.size());
    return StreamMessage::fromBytes(bytes);
}

void StreamPipeReader::queueTurn() {
    if (m_queue.appendAll(m_turn))
        return;
    for (std::size_t dropped = 0; dropped < m_turn.size(); ++dropped)
        m_log(std::string("StreamPipeReader dropped a sample: ") + SampleQueue::kLockName +
              " was not obtained in time\n");
    m_turn.clear();
}

bool StreamPipeReader::readAvailable(MessageSocket& connection) {
    std::string message;
    for (int count = 0; count < kMessagesPerTurn; ++count) {
        const MessageSocketResult received = connection.receive(message, 0, kMaxMessage);
        // With a wait of 0 this means nothing more has arrived; the connection is still open.
        if (received == MessageSocketResult::kTimedOut)
            break;
        if (received == MessageSocketResult::kTooLarge) {
            m_log("StreamPipeReader refused a stream message longer than 64 bytes\n");
            // A refused message still counts toward the turn's 256.
            continue;
        }
        if (received != MessageSocketResult::kOk) {
            // Samples read before the connection ended are queued before the end is reported.
            queueTurn();
            return false;
        }
        if (const std::optional<StreamMessage> sample = sampleOf(message))
            m_turn.push_back(MakeSample(*sample));
    }
    queueTurn();
    return true;
}
