/*
 * Sets up the shared InputLineHoldStep for a load hold. The guard here is a distance limit, so its
 * coefficient, controller command and exception text must change together.
 */
#include "KvHoldIOLoadStep.h"

#include "ControllerCommandCodes.h"

namespace {

const InputLineHoldStep::Row kHoldIOLoadRow{{L"KvHoldIOLoadStep", L"HoldLoad", 529, 530, false},
                                            true,
                                            L"CoefDistanceLimit",
                                            cControllerCommand_setMaxDistanceForMove,
                                            0x200,
                                            L"Exception, Distance Limit"};

} // namespace

KvHoldIOLoadStep::KvHoldIOLoadStep() : InputLineHoldStep(kHoldIOLoadRow) {}
