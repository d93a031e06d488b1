#pragma once

#include "MessageSocket.h"
#include "NamedEvent.h"
#include "NamedMutex.h"
#include "SharedLogLayout.h"
#include "SharedMemorySegment.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The viewer's side of the shared-memory debug log, as SharedLogLayout.h describes it, for tests: it
// creates the named objects, announces this process as the viewer, and takes lines out. A thread of its
// own reads the overflow socket, so writers are never kept waiting on it while the viewer waits for the
// mutex.
class TestLogViewer {
public:
    TestLogViewer();
    ~TestLogViewer();

    bool ready() const { return m_ready; }
    // Overflowed lines from the socket, then the complete lines of the text area (which keeps the rest).
    std::vector<std::u16string> takeLines();
    // The text area as it is.
    std::u16string bufferText();
    // Lines that reached the socket only.
    std::vector<std::u16string> overflowLines();
    Vantrel::Platform::NamedEvent& event() { return m_event; }
    Vantrel::Platform::NamedMutex& mutex() { return m_mutex; }

private:
    // With m_socketLock held: every message already queued goes to m_overflowed.
    void drainSocket();
    std::vector<std::u16string> takeOverflowed();

    Vantrel::Platform::NamedMutex m_mutex{Vantrel::SharedLog::kLogMapLockName};
    Vantrel::Platform::NamedEvent m_event{Vantrel::SharedLog::kLogEventName};
    Vantrel::Platform::MessageSocket m_listener;
    std::vector<Vantrel::Platform::MessageSocket> m_connections;
    Vantrel::Platform::SharedMemorySegment m_segment;
    bool m_ready = false;
    std::mutex m_socketLock;
    std::vector<std::u16string> m_overflowed;
    std::atomic<bool> m_stop{false};
    std::thread m_socketReader;
};
