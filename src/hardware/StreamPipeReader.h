#pragma once

#include "MessageSocket.h"
#include "StreamMessage.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string_view>

class SampleQueue;

// Reads one connection of the stream pipe: every message becomes a sample at the back of the queue, in
// the order of the connection. A message shorter than a sample fills its first fields over a fresh
// record; a longer one is refused whole and logged, as is a sample the queue could not take in time.
// Ends when the peer closes the connection, the read fails, or `ending` answers true.
class StreamPipeReader {
public:
    static constexpr std::size_t kMaxMessage = StreamMessage::kByteSize;

    StreamPipeReader(Vantrel::Platform::MessageSocket connection, SampleQueue& queue);

    // `ending` is asked between reads; `stopCheckMs` is the longest wait between two askings.
    template <class Ending> void run(Ending&& ending, int stopCheckMs) {
        while (!ending()) {
            if (!readOne(stopCheckMs))
                return;
        }
    }

    // The sample a message makes; nothing for an empty message or one longer than a sample.
    static std::optional<StreamMessage> sampleOf(std::string_view message);

private:
    // False when the connection is over.
    bool readOne(int waitMs);

    Vantrel::Platform::MessageSocket m_connection;
    SampleQueue& m_queue;
};
