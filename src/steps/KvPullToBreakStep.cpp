/*
 * Describes the pull to break as a constant row and hands it to BreakMotionStep, which supplies
 * the behaviour.
 */
#include "KvPullToBreakStep.h"

#include "ControllerCommandCodes.h"

namespace {

// The trailing fields left out here keep their defaults.
const BreakMotionStep::Row kPullToBreakRow{{L"KvPullToBreakStep", L"Pull", 578, 509, false},
                                           cControllerCommand_setMaxLoadForMove,
                                           0x80,
                                           cControllerCommand_setMaxDistanceForMove,
                                           0x200};

} // namespace

KvPullToBreakStep::KvPullToBreakStep() : BreakMotionStep(kPullToBreakRow) {}
