/*
 * Sets up the shared InputLineHoldStep for a position hold, guarded by a load limit whose
 * coefficient, controller command and exception text belong together.
 */
#include "KvHoldIODistanceStep.h"

#include "ControllerCommandCodes.h"

namespace {

const InputLineHoldStep::Row kHoldIODistanceRow{
    {L"KvHoldIODistanceStep", L"HoldDistance", 528, 531, false, L"HoldHeight"},
    false,
    L"CoefLoadLimit",
    cControllerCommand_setMaxLoadForMove,
    0x80,
    L"Exception, Load Limit"};

} // namespace

KvHoldIODistanceStep::KvHoldIODistanceStep() : InputLineHoldStep(kHoldIODistanceRow) {}
