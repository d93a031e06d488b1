#pragma once

#include <atomic>
#include <cstdint>

// A process-wide count of changes, one for each `Owner`: what was worked out from the changing values
// holds while the count stays, one compare to tell. Never 0, so that 0 can stand for none. Any thread
// may ask; in line, for the callers that ask at every solve.
template <class Owner> class ProcessCount {
public:
    static std::uint64_t stamp() { return s_stamp.load(std::memory_order_relaxed); }
    static void changed() { s_stamp.fetch_add(1, std::memory_order_relaxed); }
    // The count itself, for a check that compares it with a copy of its own.
    static const std::atomic<std::uint64_t>& count() { return s_stamp; }

private:
    static inline std::atomic<std::uint64_t> s_stamp{1};
};
