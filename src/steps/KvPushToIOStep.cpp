/*
 * Configures InputLineMotionStep for a compression move, mirroring the pull row: the distance and
 * load limits are minimums, and the distance command is paired with 0x300.
 */
#include "KvPushToIOStep.h"

#include "ControllerCommandCodes.h"

namespace {

const InputLineMotionStep::Row kPushToIORow{{L"KvPushToIOStep", L"Push", 456, 505, true},
                                            cControllerCommand_setMinDistanceForMove,
                                            0x300,
                                            cControllerCommand_setMinLoadForMove,
                                            0x40};

} // namespace

KvPushToIOStep::KvPushToIOStep() : InputLineMotionStep(kPushToIORow) {}
