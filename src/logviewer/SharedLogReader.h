#pragma once

#include "MessageSocket.h"
#include "SharedLogLayout.h"
#include "SharedMemorySegment.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Vantrel::Platform {
class NamedEvent;
class NamedMutex;
} // namespace Vantrel::Platform

namespace Vantrel::LogViewer {

// The viewer's end of the shared-memory debug log (layout and protocol in SharedLogLayout.h): it
// announces the viewer, so that the writers start writing, and moves every complete line to `deliver`,
// the overflowed lines of the socket always before the lines still in the text area.
//
// The shared mutex is held only to copy the text out; `deliver` runs after it is released, so a slow
// consumer never holds up a writer.
class SharedLogReader {
public:
    using LineBatch = std::vector<std::wstring>;
    using Deliver = std::function<void(LineBatch&&)>;

    explicit SharedLogReader(Deliver deliver);
    ~SharedLogReader();
    SharedLogReader(const SharedLogReader&) = delete;
    SharedLogReader& operator=(const SharedLogReader&) = delete;

    // Creates the mutex, the event, the overflow socket and the segment in the order the writers rely
    // on, empties the text area and announces this process as the viewer. False (see lastError) when
    // any of them cannot be made; nothing is announced then.
    bool open();
    // Stops the reader thread and withdraws: the writers stop at once, the segment and socket go.
    void close();
    bool isOpen() const { return m_segment.isOpen(); }
    const std::string& lastError() const { return m_lastError; }

    // One round on the calling thread: the queued overflow lines, then the complete lines of the text
    // area. Never call it while the reader thread runs.
    void readAvailable();

    // The reader thread: a round whenever the event is set; overflowed lines that arrive without an
    // event are delivered within kIdleWaitMs.
    void start();
    void stop();

    // Lines that came through the overflow socket so far (a figure for tests and diagnostics).
    std::uint64_t overflowLineCount() const { return m_overflowLines.load(std::memory_order_relaxed); }

    static constexpr std::uint32_t kIdleWaitMs = 20;
    // The longest overflow message a writer sends: a line of the text area, which holds at most
    // kLogTextUnits - 1 units before its terminator. A longer one is refused with a line that says so.
    static constexpr std::size_t kLongestOverflowBytes =
        (Vantrel::SharedLog::kLogTextUnits - 1) * sizeof(char16_t);

private:
    void run();
    // Takes the shared mutex; while a writer holds it, keeps reading the socket so that the writer's
    // overflow never stalls on a full socket. False when the thread is asked to stop first.
    bool lockArea(LineBatch& batch);
    // Moves the queued overflow messages into `batch`. With `complete` the shared mutex is held, so no
    // writer is in the middle of a flush: every connection is whole and one left open is not a writer.
    void drainOverflow(LineBatch& batch, bool complete);
    void deliver(LineBatch& batch);

    Deliver m_deliver;
    std::unique_ptr<Vantrel::Platform::NamedMutex> m_mutex;
    std::unique_ptr<Vantrel::Platform::NamedEvent> m_event;
    Vantrel::Platform::MessageSocket m_listener;
    // The overflow connection being read; connections are read one after the other in the order the
    // writers made them, which is the order of their flushes.
    Vantrel::Platform::MessageSocket m_connection;
    Vantrel::Platform::SharedMemorySegment m_segment;
    std::string m_lastError;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_overflowLines{0};
};

// Splits UTF-16 text at line feeds into wide lines, leaving out empty ones.
void AppendLogLines(std::u16string_view text, SharedLogReader::LineBatch& lines);

} // namespace Vantrel::LogViewer
