#pragma once

#include "DemoStageLog.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace Vantrel::Platform {
class TickSource;
}

// A log in front of another that lets at most `linesPerSecond` lines a second through, whatever a peer
// does to provoke them. Lines beyond the budget are counted, and the count goes out as one line of its
// own (within the budget) once a new second begins. Safe to write from several threads.
class ThrottledLog : public DemoStageLog {
public:
    ThrottledLog(DemoStageLog& target, const Vantrel::Platform::TickSource& clock, int linesPerSecond,
                 std::string leftOutText);

    void write(std::string_view text) override;
    // Writes the count of left-out lines when a new second has begun; call it now and then.
    void flush();

    std::uint64_t leftOutTotal() const;

private:
    // With m_lock held: starts a new second when one has passed, reporting what the last one left out.
    void roll(std::uint32_t now);

    DemoStageLog& m_target;
    const Vantrel::Platform::TickSource& m_clock;
    const int m_linesPerSecond;
    const std::string m_leftOutText;
    mutable std::mutex m_lock;
    std::uint32_t m_secondStart = 0;
    bool m_started = false;
    int m_written = 0;
    std::uint64_t m_leftOut = 0;
    std::uint64_t m_leftOutTotal = 0;
};
