#pragma once

#include "MonotonicClock.h"
#include "SharedLogLayout.h"
#include "SharedMemorySegment.h"
#include "ViewerLookout.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>

namespace Vantrel::Platform {
class NamedEvent;
class NamedMutex;
} // namespace Vantrel::Platform

// Writer of the shared-memory debug log that the log viewer shows (layout in SharedLogLayout.h).
// Writing does nothing while no viewer runs; all failures are silent. One writer per process, reached
// through instance(); any thread may write.
class SharedMemoryLog {
public:
    static SharedMemoryLog& instance();

    // Wide text is UTF-32, narrow text UTF-8; both reach the viewer as UTF-16.
    void write(const wchar_t* text);
    void writeNarrow(const char* text);
    // Formats in the "C" locale whatever the user's locale is.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // "%.12g"; returns the log so that writes chain.
    SharedMemoryLog& writeNumber(double value);

    SharedMemoryLog();
    // For tests: without `useWatch` a writer looks for a viewer by the clock alone; `ticks` (not owned)
    // replaces the monotonic clock.
    SharedMemoryLog(bool useWatch, const Vantrel::Platform::TickSource* ticks);
    ~SharedMemoryLog();
    SharedMemoryLog(const SharedMemoryLog&) = delete;
    SharedMemoryLog& operator=(const SharedMemoryLog&) = delete;

private:
    // All below run with m_lock held.
    bool viewerPresent();
    // The mapped segment announces a viewer that lives.
    bool announcedViewerAlive();
    bool viewerAlive(std::int32_t pid);
    void append(std::size_t unitCount);
    void flushToViewer(const char16_t* text, std::size_t length);

    // The handles are opened lazily by the first write that reaches them; threads of one process share
    // them, so their opening is guarded.
    std::mutex m_lock;
    std::string m_segmentName;
    std::string m_segmentFile; // the name without its leading slash
    // The segment stays mapped once found: a write reads the viewer's pid from its record, and asks
    // whether that process lives at most every 50 ms.
    ViewerLookout m_lookout;
    const Vantrel::Platform::TickSource* m_ticks;
    const Vantrel::Platform::TickSource m_systemTicks;
    std::int32_t m_checkedPid = 0;
    bool m_checkedAlive = false;
    std::uint32_t m_checkedAt = 0;
    std::string m_viewerSocketPath;
    Vantrel::Platform::SharedMemorySegment m_segment;
    std::unique_ptr<Vantrel::Platform::NamedMutex> m_mutex;
    std::unique_ptr<Vantrel::Platform::NamedEvent> m_event;
    std::array<char16_t, Vantrel::SharedLog::kLogTextUnits> m_units{};
};
