#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The shared-memory debug log as the writers (SharedMemoryLog, in every deliverable) and the log viewer
// (vntlog) both see it.
//
// - The viewer creates everything, in this order: the mutex kLogMapLockName and the event kLogEventName
//   (NamedMutex, NamedEvent), the listening socket MessageSocket::pipePath(kLogViewerPipeName), and the
//   segment kLogMapName (SharedMemorySegment, kLogSegmentSize bytes, zero-filled); last it stores its pid
//   in SharedLogViewerRecord::viewerPid. At exit it stores 0 there, then removes the segment.
// - The text area is the first kLogTextBytes bytes: a zero-terminated UTF-16 text (host order, that is
//   UTF-16LE) of at most kLogTextUnits units with the terminator. Lines end in a single line feed.
// - A writer writes only while the segment exists, its record has kLogLayoutMagic and its pid is a live
//   process; otherwise it drops the text and creates nothing. A writer keeps the segment mapped once
//   found and reads the pid from it at every write (asking whether that process lives at most every
//   50 ms); while it has no viewer it opens the segment again only after the segment's name was created
//   in the folder of the segments. It appends under the mutex and sets the
//   event after a text that holds a line feed.
// - When a text does not fit, the writer (mutex held) connects to the viewer's socket, sends every
//   non-empty line of the text area in order as one message each (UTF-16LE units, no terminator), and
//   empties the area. It waits for a viewer that reads slowly for as long as that viewer is announced,
//   lives and runs, so no line is lost when the viewer falls behind. The viewer reads that socket
//   without taking the mutex; before it takes lines out of the text area (mutex held) it first reads
//   every message already queued on the socket, so overflowed lines come before the area's.
// - A viewer stopped by a signal or a debugger (its process state) is waited for kLogViewerStopGraceMs;
//   then, until it runs again, the writer drops the area's lines on overflow instead of handing them
//   over, and tries a mutex it could not get without waiting. The area then starts with a line that
//   tells every line dropped so far ("SharedMemoryLog dropped <n> lines: ..."); n is kept in
//   SharedLogViewerRecord::droppedLines (mutex held), so a later drop by any writer adds to it while the
//   viewer has not taken that line yet.
// - The viewer takes the complete lines (up to the last line feed) and moves the rest to the start.

namespace Vantrel::SharedLog {

inline constexpr char kLogMapName[] = "VNT_LOG_MAPNAME";
inline constexpr char kLogMapLockName[] = "VNT_LOG_MAPLOCKNAME";
inline constexpr char kLogEventName[] = "VNT_LOG_EVENTNAME";
inline constexpr char kLogViewerPipeName[] = "VNT_LOG_VIEWER";

inline constexpr std::size_t kLogTextBytes = 10000;
inline constexpr std::size_t kLogTextUnits = kLogTextBytes / sizeof(char16_t);
inline constexpr std::uint32_t kLogLayoutMagic = 0x564C4F47; // "VLOG"
inline constexpr std::uint32_t kLogMutexWaitMs = 5000;
inline constexpr std::uint32_t kLogViewerStopGraceMs = 250;

struct SharedLogViewerRecord {
    std::uint32_t magic;
    std::uint32_t droppedLines; // mutex held
    std::atomic<std::int32_t> viewerPid;
    std::uint32_t reserved2;
};
static_assert(std::atomic<std::int32_t>::is_always_lock_free, "the record is shared between processes");

inline constexpr std::size_t kLogViewerRecordOffset = kLogTextBytes;
inline constexpr std::size_t kLogSegmentSize = kLogTextBytes + sizeof(SharedLogViewerRecord);

inline char16_t* LogText(void* segment) {
    return static_cast<char16_t*>(segment);
}
inline SharedLogViewerRecord* LogViewerRecord(void* segment) {
    return reinterpret_cast<SharedLogViewerRecord*>(static_cast<unsigned char*>(segment) +
                                                    kLogViewerRecordOffset);
}

} // namespace Vantrel::SharedLog
