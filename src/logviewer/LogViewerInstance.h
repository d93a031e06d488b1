#pragma once

#include "MessageSocket.h"
#include "NamedMutex.h"

namespace Vantrel::LogViewer {

// Keeps the viewer to one running copy: the first start holds the mutex "VNT_LOG_APPLOCKNAME" for its
// life and listens for requests to come to the front; a second start finds the mutex taken, sends
// that request and ends.
class LogViewerInstance {
public:
    static constexpr char kAppLockName[] = "VNT_LOG_APPLOCKNAME";
    static constexpr char kRaisePipeName[] = "VNT_LOG_RAISE";

    LogViewerInstance();
    // Releases the mutex; must run on the thread that acquired it.
    ~LogViewerInstance();
    LogViewerInstance(const LogViewerInstance&) = delete;
    LogViewerInstance& operator=(const LogViewerInstance&) = delete;

    // True when this process is now the running viewer.
    bool acquire();
    bool held() const { return m_held; }

    // Asks the running viewer to come to the front; false when none answered.
    static bool raiseRunning(int timeoutMs);
    // True when a later start has asked this viewer to come to the front since the last call.
    bool takeRaiseRequest();

private:
    Vantrel::Platform::NamedMutex m_lock;
    bool m_held = false;
    Vantrel::Platform::MessageSocket m_listener;
};

} // namespace Vantrel::LogViewer
