/*
 * Configures LoadMotionStep for a compression move paced by CoefSpeed; as a push without atRate it
 * also stores a CoefLoadLimit coefficient.
 */
#include "KvPushToLoadStep.h"

#include "ControllerCommandCodes.h"

namespace {

const LoadMotionStep::Row kPushToLoadRow{{L"KvPushToLoadStep", L"Push", 452, 504, true},
                                         cControllerCommand_setMinDistanceForMove,
                                         L"Exception, Break %Drop"};

} // namespace

KvPushToLoadStep::KvPushToLoadStep() : LoadMotionStep(kPushToLoadRow) {}
