#pragma once

#include <atomic>
#include <cstdint>

// The frames of the main loop, numbered. A value that costs a system call to look at afresh (a setting of
// the INI file) or that takes long to work out (a result formatted for display) may be kept for the rest
// of the frame in which it was looked at. Outside a frame (tests, tools without a main loop) nothing is
// kept: every read looks again. The main loop marks each frame; any thread may ask.
class FrameTurn {
public:
    // The number of the frame in progress, counted from 1; 0 outside a frame. In line: solving asks at
    // every evaluation.
    static std::uint64_t current() { return s_current.load(std::memory_order_relaxed); }

    // Marks one frame for its lifetime. A frame within a frame (a modal loop's) is a new one, and the
    // outer frame goes on with its own number when it ends.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::uint64_t m_outer;
    };

private:
    static inline std::atomic<std::uint64_t> s_frames{0};
    static inline std::atomic<std::uint64_t> s_current{0};
};
