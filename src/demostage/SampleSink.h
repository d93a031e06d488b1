#pragma once

class StreamMessage;

// Where the stream loop delivers its samples: the stream pipe in the program, a list in tests.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    // Delivers one sample or loses it; never throws.
    virtual void send(const StreamMessage& sample) = 0;
};
