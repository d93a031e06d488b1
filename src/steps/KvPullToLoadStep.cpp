/*
 * Configures LoadMotionStep for a tension move paced by CoefSpeed; without a target load it
 * becomes a plain velocity move.
 */
#include "KvPullToLoadStep.h"

#include "ControllerCommandCodes.h"

namespace {

const LoadMotionStep::Row kPullToLoadRow{{L"KvPullToLoadStep", L"Pull", 454, 500, false},
                                         cControllerCommand_setMaxDistanceForMove,
                                         L"Exception, Break After %Drop"};

} // namespace

KvPullToLoadStep::KvPullToLoadStep() : LoadMotionStep(kPullToLoadRow) {}
