#pragma once

// Helpers for tests of servers that must not let clients make them start threads or wait for ever.

#include "MonotonicClock.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>

// A clock that a serving thread reads while the test moves it.
class SharedTestClock : public Vantrel::Platform::TickSource {
public:
    std::uint32_t milliseconds() const override { return m_now.load(); }
    std::atomic<std::uint32_t> m_now{100000};
};

// The threads of this process now.
inline int ThreadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}
