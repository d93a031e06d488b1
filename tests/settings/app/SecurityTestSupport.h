#pragma once

#include "FixedStoredClock.h"
#include "PasswordHash.h"
#include "StoredTimeClock.h"
#include "ZendalInstanceSeam.h"

#include <cstdint>


// The fixed clock and cheap hashes for the length of a test: the tests make many hashes, and the
// hash's work factor is not what they check.
class FixedClockAndCheapHashes {
public:
    explicit FixedClockAndCheapHashes(std::int64_t now = 1717000000) : m_clock(now), m_use(&m_clock) {
        PasswordHash::setStrength(PasswordHash::Strength::kMinimum);
    }
    ~FixedClockAndCheapHashes() { PasswordHash::setStrength(PasswordHash::Strength::kInteractive); }
    FixedClockAndCheapHashes(const FixedClockAndCheapHashes&) = delete;
    FixedClockAndCheapHashes& operator=(const FixedClockAndCheapHashes&) = delete;

    FixedStoredClock& clock() { return m_clock; }

private:
    FixedStoredClock m_clock;
    ZendalInstanceSeam<StoredTimeClock>::Scoped m_use;
};
