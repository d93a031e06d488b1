#pragma once

#include <cstdint>

// The main loop's frames, counted. A value that costs a system call to look at afresh (a setting of the
// INI file) or that takes long to work out (a result formatted for display) may be kept for the rest of
// the frame in which it was looked at. Before the first frame (tests, tools without a main loop) no frame
// keeps anything: every read looks again. Any thread may ask; the main loop advances it.
class FrameTurn {
public:
    // 0 before the first frame.
    static std::uint64_t current();
    // Called by the main loop at the start of each frame.
    static void advance();
};
