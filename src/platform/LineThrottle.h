#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace Vantrel::Platform {

class TickSource;

// Lets at most `linesPerSecond` log lines a second through to `sink`, whatever a peer does to provoke
// them. Lines beyond the budget are counted, and the count goes out as one line of its own (within the
// budget) once a new second begins. Safe to write from several threads.
class LineThrottle {
public:
    using Sink = std::function<void(std::string_view)>;

    LineThrottle(Sink sink, const TickSource& clock, int linesPerSecond, std::string leftOutText);

    void write(std::string_view text);
    // Writes the count of left-out lines when a new second has begun; call it now and then.
    void flush();

    std::uint64_t leftOutTotal() const;

private:
    // With m_lock held: starts a new second when one has passed, reporting what the last one left out.
    void roll(std::uint32_t now);

    const Sink m_sink;
    const TickSource& m_clock;
    const int m_linesPerSecond;
    const std::string m_leftOutText;
    mutable std::mutex m_lock;
    std::uint32_t m_secondStart = 0;
    bool m_started = false;
    int m_written = 0;
    std::uint64_t m_leftOut = 0;
    std::uint64_t m_leftOutTotal = 0;
};

} // namespace Vantrel::Platform
