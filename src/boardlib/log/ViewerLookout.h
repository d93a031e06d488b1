#pragma once

#include "MonotonicClock.h"
#include "ReadinessRing.h"

#include <cstdint>
#include <string>

// Tells a log writer that has no viewer when to look for one again. A look opens the shared segment by
// name, which costs about a microsecond; a write without a viewer must cost far less, yet a viewer that
// has just started must get the very next line.
//
// The lookout watches the folder of the shared segments (inotify, which creates no file) and answers
// "look" only after the segment's own name was created there, for a short settling time in which the new
// viewer finishes sizing its segment. The watch is read only when a completion ring (ReadinessRing) says
// it has something, so a write without a viewer asks mapped memory, not the kernel; a segment made by
// this process itself is also seen at once through SharedMemorySegment::creationCount. Without a ring
// (and in a child made by fork) every question reads the watch. Where the watch cannot be had it answers
// "look" at most once per kRetryMs of the monotonic clock.
class ViewerLookout {
public:
    static constexpr std::uint32_t kRetryMs = 75;

    // `ticks` (not owned) replaces the monotonic clock for tests; without `useWatch` only the timed
    // looks are made.
    explicit ViewerLookout(bool useWatch = true, const Vantrel::Platform::TickSource* ticks = nullptr);
    ~ViewerLookout();
    ViewerLookout(const ViewerLookout&) = delete;
    ViewerLookout& operator=(const ViewerLookout&) = delete;

    // `segmentFile`: the segment's name in `segmentFolder` (SharedMemorySegment::folder()).
    bool shouldLook(const std::string& segmentFolder, const std::string& segmentFile);
    // After a look: `mapped` when the segment could be mapped (whether or not a viewer is announced in
    // it yet: its record is read by every write from then on).
    void looked(bool mapped);

    bool watching() const { return m_watch >= 0; }

private:
    std::uint32_t now() const;
    void startWatch(const std::string& segmentFolder);
    void stopWatch();
    // Reads every queued notification; true when one may concern the segment. `lost` tells that the
    // folder went away under the watch.
    bool segmentAppeared(const std::string& segmentFile, bool& lost);
    // The segment may have appeared since the last question: this process made a segment, or the watch
    // holds a notification that concerns it.
    bool mayHaveAppeared(const std::string& segmentFile);

    const Vantrel::Platform::TickSource* m_ticks;
    const Vantrel::Platform::TickSource m_systemTicks;
    bool m_useWatch;
    int m_watch = -1;
    Vantrel::Platform::ReadinessRing m_ring;
    // The forks counted when the ring was set up: a child has the watch but not the ring.
    std::uint64_t m_ringForks = 0;
    std::uint64_t m_creationsSeen = 0;
    bool m_everLooked = false;
    std::uint32_t m_lastLook = 0;
    bool m_settling = false;
    std::uint32_t m_settleStart = 0;
};
