#include "RecordSamplingRate.h"

#include "OSMainAccess.h"

#include <cmath>
#include <limits>

namespace {
RecordedSamplingRate gRecorded;
}

void RecordSamplingRate(double rate) {
    // A rate beyond what an integer holds (or not a number) is not a rate the stand can sample at.
    const double truncated = std::trunc(rate);
    gRecorded.rate = std::isfinite(truncated) && std::fabs(truncated) <= std::numeric_limits<std::int32_t>::max()
                         ? static_cast<std::int32_t>(truncated)
                         : 0;
    gRecorded.tick = OSMainAccess::milliseconds();
}

RecordedSamplingRate LastRecordedSamplingRate() {
    return gRecorded;
}
