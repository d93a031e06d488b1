#pragma once

#include "MessageSocket.h"
#include "SampleSink.h"

#include <string>

class DemoStageLog;

// Sends the samples to the main program's stream pipe "KvStreamMessagePipe". One connection stays open
// between samples, so samples arrive in the order they were taken; it is opened again when the main
// program has gone or was not there yet. A sample that cannot be delivered within the time-out is lost.
// A server that runs as another user is refused.
class StreamSender : public SampleSink {
public:
    static constexpr const char* kPipeName = "KvStreamMessagePipe";
    static constexpr int kTimeoutMs = 1000;
    static constexpr std::size_t kReplyBufferSize = 4096;

    StreamSender(std::string path, DemoStageLog& log, int timeoutMs = kTimeoutMs);

    void send(const StreamMessage& sample) override;

    bool isConnected() const { return m_socket.isOpen(); }

private:
    bool connect();
    // Replies are not read by anyone; taking them keeps the server from blocking on a full connection.
    void discardReplies();

    const std::string m_path;
    DemoStageLog& m_log;
    const int m_timeoutMs;
    Vantrel::Platform::MessageSocket m_socket;
    bool m_refusalLogged{false};
};
