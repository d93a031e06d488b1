/*
 * Configures BreakMotionStep for a push at a load rate; unlike the push-to-break row, it spells
 * out both trailing flags.
 */
#include "KvPushToBurstLoadRateStep.h"

#include "ControllerCommandCodes.h"

namespace {

const BreakMotionStep::Row kPushToBurstLoadRateRow{
    {L"KvPushToBurstLoadRateStep", L"BurstAtRate", 633, 633, true},
    cControllerCommand_setMinLoadForMove,
    0x40,
    cControllerCommand_setMinDistanceForMove,
    0x300,
    true,
    false};

} // namespace

KvPushToBurstLoadRateStep::KvPushToBurstLoadRateStep() : BreakMotionStep(kPushToBurstLoadRateRow) {}
