/*
 * Supplies the current time from an installed double if there is one, else from std::time in whole
 * seconds.
 */
#include "StoredTimeClock.h"

#include <ctime>

std::int64_t StoredTimeClock::now() const {
    return static_cast<std::int64_t>(std::time(nullptr));
}

const StoredTimeClock& StoredTimeClock::current() {
    if (const StoredTimeClock* fake = ZendalInstanceSeam<StoredTimeClock>::override())
        return *fake;
    static const StoredTimeClock systemClock;
    return systemClock;
}
