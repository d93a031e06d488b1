/*
 * Configures DistanceMotionStep for a compression move to a position, with a minimum load as its
 * limit.
 */
#include "KvPushToDistanceStep.h"

#include "ControllerCommandCodes.h"

namespace {

const DistanceMotionStep::Row kPushToDistanceRow{
    {L"KvPushToDistanceStep", L"Push", 451, 506, true}, cControllerCommand_setMinLoadForMove, 0x40};

} // namespace

KvPushToDistanceStep::KvPushToDistanceStep() : DistanceMotionStep(kPushToDistanceRow) {}
