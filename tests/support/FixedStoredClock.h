#pragma once

#include "StoredTimeClock.h"

#include <cstdint>

// A date source that stands where the test puts it.
class FixedStoredClock : public StoredTimeClock {
public:
    explicit FixedStoredClock(std::int64_t now = 1717000000) : m_now(now) {}
    std::int64_t now() const override { return m_now; }
    void set(std::int64_t now) { m_now = now; }

private:
    std::int64_t m_now;
};
