/*
 * Configures BreakMotionStep for a compression move at a set speed; both limits are sent as
 * minimums, the side from which a push reaches them.
 */
#include "KvPushToBreakStep.h"

#include "ControllerCommandCodes.h"

namespace {

const BreakMotionStep::Row kPushToBreakRow{{L"KvPushToBreakStep", L"Push", 434, 508, true},
                                           cControllerCommand_setMinLoadForMove,
                                           0x40,
                                           cControllerCommand_setMinDistanceForMove,
                                           0x100};

} // namespace

KvPushToBreakStep::KvPushToBreakStep() : BreakMotionStep(kPushToBreakRow) {}
