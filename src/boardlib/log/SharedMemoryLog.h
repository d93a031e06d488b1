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
// Writing does nothing while no viewer runs; all failures are silent. A running viewer, however slow,
// loses nothing; one that is stopped (by a signal or a debugger) holds a writer up for
// kLogViewerStopGraceMs once, and the lines it cannot take then are dropped and counted in a line of
// their own where they went missing. One writer per process, reached through instance(); any thread may
// write.
class SharedMemoryLog {
public:
    static SharedMemoryLog& instance();

    // Wide text is UTF-32, narrow text UTF-8; both reach the viewer as UTF-16.
    void write(const wchar_t* text);
    void write(const std::wstring& text) { write(text.c_str()); }
    void writeNarrow(const char* text);
    // Formats in the "C" locale whatever the user's locale is.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // "%.12g"; returns the log so that writes chain.
    SharedMemoryLog& writeNumber(double value);
    // Whether a write now would reach a viewer: callers that build a line at every sample ask first.
    bool viewerRunning();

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
    // With the mutex held: hands the lines of the area to the viewer; answers how many it could not.
    std::uint32_t flushToViewer(const char16_t* text, std::size_t length);
    // The lines of the area from `start` on, a report of earlier drops that opens it counted as its
    // number.
    std::uint32_t droppedFrom(const char16_t* area, std::size_t start, std::size_t length) const;
    // Takes the shared mutex: for kLogMutexWaitMs at most, and no longer than the viewer's stop allows.
    bool lockShared();
    // The announced viewer has been stopped for kLogViewerStopGraceMs (looked at every few ms).
    bool viewerGivenUp();
    // The same without a look while the viewer was last seen running, so normal writes cost nothing.
    bool givenUpAlready();

    // The handles are opened lazily by the first write that reaches them; threads of one process share
    // them, so their opening is guarded.
    std::mutex m_lock;
    std::string m_segmentFolder;
    std::string m_segmentPath;
    // The segment stays mapped once found: a write reads the viewer's pid from its record, and asks
    // whether that process lives at most every 50 ms.
    ViewerLookout m_lookout;
    const Vantrel::Platform::TickSource* m_ticks;
    const Vantrel::Platform::TickSource m_systemTicks;
    std::int32_t m_checkedPid = 0;
    bool m_checkedAlive = false;
    std::uint32_t m_checkedAt = 0;
    std::string m_viewerSocketPath;
    bool m_stopChecked = false;
    std::uint32_t m_stopCheckedAt = 0;
    bool m_viewerStopped = false;
    std::uint32_t m_stoppedSince = 0;
    // The mutex could not be had while the viewer was stopped: no write waits for it again until then.
    bool m_mutexStuck = false;
    // Lines dropped while the mutex could not be had: reported with the next text that gets in.
    std::uint32_t m_droppedUnshared = 0;
    Vantrel::Platform::SharedMemorySegment m_segment;
    std::unique_ptr<Vantrel::Platform::NamedMutex> m_mutex;
    std::unique_ptr<Vantrel::Platform::NamedEvent> m_event;
    std::array<char16_t, Vantrel::SharedLog::kLogTextUnits> m_units{};
};
