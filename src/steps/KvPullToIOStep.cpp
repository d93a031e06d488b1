/*
 * Configures a tension move that ends on an input line: one constant row names its
 * maximum-distance and maximum-load commands, and inherited InputLineMotionStep code does the
 * rest.
 */
#include "KvPullToIOStep.h"

#include "ControllerCommandCodes.h"

namespace {

const InputLineMotionStep::Row kPullToIORow{{L"KvPullToIOStep", L"Pull", 455, 501, false},
                                            cControllerCommand_setMaxDistanceForMove,
                                            0x200,
                                            cControllerCommand_setMaxLoadForMove,
                                            0x80};

} // namespace

KvPullToIOStep::KvPullToIOStep() : InputLineMotionStep(kPullToIORow) {}
