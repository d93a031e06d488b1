/*
 * Configures LoadMotionStep for a tension move paced by CoefRate; the row's final true selects the
 * load-rate branches there, which refuse to run without a target load.
 */
#include "KvPullToLoadAtRateStep.h"

#include "ControllerCommandCodes.h"

namespace {

const LoadMotionStep::Row kPullToLoadAtRateRow{{L"KvPullToLoadAtRateStep", L"PullAtRate", 624, 623, false},
                                               cControllerCommand_setMaxDistanceForMove,
                                               L"Exception, Break After %Drop",
                                               true};

} // namespace

KvPullToLoadAtRateStep::KvPullToLoadAtRateStep() : LoadMotionStep(kPullToLoadAtRateRow) {}
