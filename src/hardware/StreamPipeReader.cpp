#include "StreamPipeReader.h"

#include "HardwareLog.h"
#include "SampleMaker.h"
#include "SampleQueue.h"

#include <cstring>
#include <string>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

StreamPipeReader::StreamPipeReader(MessageSocket connection, SampleQueue& queue)
    : m_connection(std::move(connection)), m_queue(queue) {}

std::optional<StreamMessage> StreamPipeReader::sampleOf(std::string_view message) {
    if (message.empty() || message.size() > StreamMessage::kByteSize)
        return std::nullopt;
    StreamMessage::Bytes bytes = StreamMessage{}.toBytes();
    std::memcpy(bytes.data(), message.data(), message.size());
    return StreamMessage::fromBytes(bytes);
}

bool StreamPipeReader::readOne(int waitMs) {
    std::string message;
    const MessageSocketResult received = m_connection.receive(message, waitMs, kMaxMessage);
    if (received == MessageSocketResult::kTimedOut)
        return true;
    if (received == MessageSocketResult::kTooLarge) {
        HardwareLog::write("StreamPipeReader refused a stream message longer than 64 bytes\n");
        return true;
    }
    if (received != MessageSocketResult::kOk)
        return false;
    const std::optional<StreamMessage> sample = sampleOf(message);
    if (!sample)
        return true;
    if (!m_queue.append(MakeSample(*sample)))
        HardwareLog::write(std::string("StreamPipeReader dropped a sample: ") + SampleQueue::kLockName +
                           " was not obtained in time\n");
    return true;
}
