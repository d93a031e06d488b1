/*
 * Sends each sample as one message over a socket that is opened on demand and then kept. send
 * calls connect before each of at most two attempts, and only a closed connection leads to the
 * second. After a delivery, discardReplies empties the receiving side without waiting.
 */
#include "StreamSender.h"

#include "DemoStageLog.h"
#include "StreamMessage.h"

#include <string_view>
#include <unistd.h>

using Vantrel::Platform::MessageSocketResult;

StreamSender::StreamSender(std::string path, DemoStageLog& log, int timeoutMs)
    : m_path(std::move(path)), m_log(log), m_timeoutMs(timeoutMs) {}

bool StreamSender::connect() {
    if (m_socket.isOpen())
        return true;
    if (m_socket.connect(m_path, m_timeoutMs) != MessageSocketResult::kOk)
        return false;
    // Checked once per new connection. m_refusalLogged keeps repeated refusals to one log line
    // until a server with the right user is met.
    if (m_socket.peerUid() == ::geteuid()) {
        m_refusalLogged = false;
        return true;
    }
    m_socket.close();
    if (!m_refusalLogged)
        m_log.write("StreamSender refused the stream pipe server: it runs as another user\n");
    m_refusalLogged = true;
    return false;
}

void StreamSender::send(const StreamMessage& sample) {
    const StreamMessage::Bytes bytes = sample.toBytes();
    const std::string_view message(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A connection the main program has closed since the last sample is only seen now: one new
    // connection gets the sample through a restart of the main program.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!connect())
            return;
        const MessageSocketResult sent = m_socket.send(message, m_timeoutMs);
        if (sent == MessageSocketResult::kOk) {
            discardReplies();
            return;
        }
        // The socket stays open here: this sample is lost, but the next one tries the same
        // connection.
        if (sent == MessageSocketResult::kTimedOut)
            return;
        m_socket.close();
        if (sent != MessageSocketResult::kClosed)
            return;
    }
}

void StreamSender::discardReplies() {
    std::string reply;
    for (;;) {
        // With a time-out of 0, kTimedOut means that nothing is waiting, so the loop ends with the
        // connection kept. A failure other than that or an oversized reply closes it, and the next
        // connect opens a new one.
        const MessageSocketResult received = m_socket.receive(reply, 0, kReplyBufferSize);
        if (received == MessageSocketResult::kOk || received == MessageSocketResult::kTooLarge)
            continue;
        if (received != MessageSocketResult::kTimedOut)
            m_socket.close();
        return;
    }
}
