#pragma once

#include "DemoStageLog.h"
#include "LineThrottle.h"

#include <cstdint>
#include <string>

namespace Vantrel::Platform {
class TickSource;
}

// A log in front of another that lets at most `linesPerSecond` lines a second through (LineThrottle),
// whatever a peer does to provoke them. Safe to write from several threads.
class ThrottledLog : public DemoStageLog {
public:
    ThrottledLog(DemoStageLog& target, const Vantrel::Platform::TickSource& clock, int linesPerSecond,
                 std::string leftOutText);

    void write(std::string_view text) override { m_throttle.write(text); }
    // Writes the count of left-out lines when a new second has begun; call it now and then.
    void flush() { m_throttle.flush(); }

    std::uint64_t leftOutTotal() const { return m_throttle.leftOutTotal(); }

private:
    Vantrel::Platform::LineThrottle m_throttle;
};
