#pragma once

// A client of the command pipe made the way the main program's sender is described: connect (waiting
// up to a second for the pipe), write the 28-byte command as one message, wait up to a second for a
// reply, close. The stage writes nothing back; it closes once the command is queued.

#include "ControllerCommand.h"
#include "MessageSocket.h"

#include <string>

namespace CommandTransaction {

inline constexpr int kPipeWaitMs = 1000;
inline constexpr int kReplyWaitMs = 1000;

inline std::string Bytes(const ControllerCommand& command) {
    const ControllerCommand::Bytes bytes = command.toBytes();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// How the transaction ended: kClosed when the server closed after taking the message (the good end),
// kTimedOut when it kept the connection open, else why the connection or the write failed.
inline Vantrel::Platform::MessageSocketResult Send(const std::string& path, const std::string& message,
                                                   int replyWaitMs = kReplyWaitMs) {
    using Vantrel::Platform::MessageSocketResult;
    Vantrel::Platform::MessageSocket client;
    MessageSocketResult result = client.connect(path, kPipeWaitMs);
    if (result == MessageSocketResult::kOk)
        result = client.send(message, kPipeWaitMs);
    if (result != MessageSocketResult::kOk)
        return result;
    std::string reply;
    return client.receive(reply, replyWaitMs);
}

inline Vantrel::Platform::MessageSocketResult Send(const std::string& path, const ControllerCommand& command,
                                                   int replyWaitMs = kReplyWaitMs) {
    return Send(path, Bytes(command), replyWaitMs);
}

} // namespace CommandTransaction
