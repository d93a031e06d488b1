/*
 * Lets a start either become the one running viewer or hand over to it. acquire tries the mutex
 * and, on success, opens the listening pipe; a start that fails there can call raiseRunning, whose
 * message the running viewer picks up when it polls takeRaiseRequest.
 */
#include "LogViewerInstance.h"

#include <string>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

namespace Vantrel::LogViewer {

namespace {

constexpr char kRaiseMessage[] = "raise";
constexpr int kRequestWaitMs = 200;

} // namespace

LogViewerInstance::LogViewerInstance() : m_lock(kAppLockName) {}

LogViewerInstance::~LogViewerInstance() {
    // The mutex goes last, so the next holder does not start listening while this listener is
    // still open.
    m_listener.close();
    if (m_held)
        m_lock.unlock();
}

bool LogViewerInstance::acquire() {
    if (m_held)
        return true;
    if (!m_lock.tryLock())
        return false;
    m_held = true;
    // Without the listener the viewer still runs; a second start then just ends.
    const std::string path = MessageSocket::pipePath(kRaisePipeName);
    if (!path.empty())
        m_listener.listen(path);
    return true;
}

bool LogViewerInstance::raiseRunning(int timeoutMs) {
    const std::string path = MessageSocket::pipePath(kRaisePipeName);
    MessageSocket socket;
    if (path.empty() || socket.connect(path, timeoutMs) != MessageSocketResult::kOk)
        return false;
    return socket.send(kRaiseMessage, timeoutMs) == MessageSocketResult::kOk;
}

bool LogViewerInstance::takeRaiseRequest() {
    if (!m_listener.isListening())
        return false;
    bool asked = false;
    // Works through the waiting connections, so several requests since the last call come out as
    // one true; each connection may hold the caller up to 200 ms.
    for (;;) {
        MessageSocket connection;
        const MessageSocketResult accepted = m_listener.accept(connection, 0);
        if (accepted == MessageSocketResult::kRefused)
            continue;
        if (accepted != MessageSocketResult::kOk)
            return asked;
        std::string message;
        if (connection.receive(message, kRequestWaitMs, sizeof kRaiseMessage) == MessageSocketResult::kOk &&
            message == kRaiseMessage)
            asked = true;
    }
}

} // namespace Vantrel::LogViewer
