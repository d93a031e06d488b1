#pragma once

#include <atomic>
#include <cstdint>

// One process-wide count of changes to the values that results kept from one frame to the next were
// worked out from (the items of the display formats, the names of the input lines): such a result holds
// while the count stays. A field is watched once such a result reads it (ZendalDataUnicodeStringByCoalition
// ::watch); then every change of its value, and its end, moves the count, as does any other source of
// those values that changes. Never 0, so that 0 can stand for none. Any thread may ask.
class WatchedValues {
public:
    // In line: a kept result asks at every solve.
    static std::uint64_t stamp() { return s_stamp.load(std::memory_order_relaxed); }
    static void changed() { s_stamp.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> s_stamp{1};
};
