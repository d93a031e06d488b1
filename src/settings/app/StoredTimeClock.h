#pragma once

#include "ZendalInstanceSeam.h"

#include <cstdint>

// The date source of the stored time texts: seconds since 1970-01-01 00:00:00 UTC. The program uses the
// system clock; a test puts a clock of its own in place (ZendalInstanceSeam<StoredTimeClock>), so no
// answer depends on today's date.
class StoredTimeClock {
public:
    StoredTimeClock() = default;
    StoredTimeClock(const StoredTimeClock&) = delete;
    StoredTimeClock& operator=(const StoredTimeClock&) = delete;
    virtual ~StoredTimeClock() = default;

    virtual std::int64_t now() const;

    // The installed double, else the system clock.
    static const StoredTimeClock& current();
};
