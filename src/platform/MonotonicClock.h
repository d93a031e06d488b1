#pragma once

#include <cstdint>

namespace Vantrel::Platform {

// Milliseconds since an arbitrary start, 32 bits, wrapping about every 49.7 days like the tick count
// the program was designed around. Compare ticks only through ElapsedTicks.
std::uint32_t MonotonicMilliseconds();

// Milliseconds from `since` to `now`, correct across one wrap of the 32-bit count.
inline std::uint32_t ElapsedTicks(std::uint32_t since, std::uint32_t now) { return now - since; }

// A source of ticks that tests can replace; the default reads MonotonicMilliseconds.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual std::uint32_t milliseconds() const { return MonotonicMilliseconds(); }
};

} // namespace Vantrel::Platform
