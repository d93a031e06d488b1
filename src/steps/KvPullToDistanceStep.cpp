/*
 * Describes the pull to a distance as a constant row and hands it to DistanceMotionStep.
 */
#include "KvPullToDistanceStep.h"

#include "ControllerCommandCodes.h"

namespace {

const DistanceMotionStep::Row kPullToDistanceRow{
    {L"KvPullToDistanceStep", L"Pull", 453, 502, false}, cControllerCommand_setMaxLoadForMove, 0x80};

} // namespace

KvPullToDistanceStep::KvPullToDistanceStep() : DistanceMotionStep(kPullToDistanceRow) {}
