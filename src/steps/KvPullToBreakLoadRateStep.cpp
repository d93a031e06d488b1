/*
 * Describes the load-rate pull as a constant row and hands it to BreakMotionStep, which supplies
 * the behaviour.
 */
#include "KvPullToBreakLoadRateStep.h"

#include "ControllerCommandCodes.h"

namespace {

// Sets the two trailing flags that the plain pull-to-break row omits.
const BreakMotionStep::Row kPullToBreakLoadRateRow{
    {L"KvPullToBreakLoadRateStep", L"BreakAtRate", 634, 634, false},
    cControllerCommand_setMaxLoadForMove,
    0xC0,
    cControllerCommand_setMaxDistanceForMove,
    0x300,
    true,
    true};

} // namespace

KvPullToBreakLoadRateStep::KvPullToBreakLoadRateStep() : BreakMotionStep(kPullToBreakLoadRateRow) {}
