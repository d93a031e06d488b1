#pragma once

#include <atomic>
#include <cstddef>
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
    // The number itself, for a check that compares it with a copy of its own.
    static const std::atomic<std::uint64_t>& currentCount() { return s_current; }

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

    // `refresh` runs as every later frame begins, before the frame's own work, with the frame's number: a
    // fact that a hot path asks at every call (a setting behind a stat, whether the log viewer runs) is
    // looked at there once a frame, whether or not anything asks in that frame, and read with one compare
    // of the frame's number. A refresh registered twice runs once; at most kMostRefreshes.
    static void atEachFrame(void (*refresh)(std::uint64_t frame) noexcept);
    static constexpr std::size_t kMostRefreshes = 8;
    // The refreshes again for the frame in progress (none outside a frame): what this process has just
    // changed (its settings file written) shows at once.
    static void refreshAgain();

private:
    static inline std::atomic<std::uint64_t> s_frames{0};
    static inline std::atomic<std::uint64_t> s_current{0};
};

// A yes-or-no fact looked at (`Look`) as every frame begins, from the first ask on, and read with one
// compare of the frame's number. Outside a frame every ask looks again; a look that fails as a frame
// begins is left to the frame's first ask, which meets the failure. Any thread may ask.
template <bool (*Look)()> class FrameFact {
public:
    static bool get() {
        const std::uint64_t frame = FrameTurn::current();
        const std::uint64_t kept = s_kept.load(std::memory_order_relaxed);
        if (frame != 0 && kept >> 1 == frame) [[likely]]
            return (kept & 1) != 0;
        return lookNow(frame);
    }

private:
    [[gnu::noinline]] static bool lookNow(std::uint64_t frame) {
        if (frame == 0)
            return Look();
        FrameTurn::atEachFrame(&refresh);
        const bool fact = Look();
        keep(frame, fact);
        return fact;
    }
    static void refresh(std::uint64_t frame) noexcept {
        try {
            keep(frame, Look());
        } catch (...) {
        }
    }
    // The frame's number and the fact in one word, so that no ask sees one without the other.
    static void keep(std::uint64_t frame, bool fact) {
        s_kept.store(frame << 1 | (fact ? 1u : 0u), std::memory_order_relaxed);
    }

    static inline std::atomic<std::uint64_t> s_kept{0};
};
