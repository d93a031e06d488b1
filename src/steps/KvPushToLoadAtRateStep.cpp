#include "KvPushToLoadAtRateStep.h"

#include "ControllerCommandCodes.h"

namespace {

// The distance limit is the minimum distance of the move, as in every push step: as a maximum it would
// trip at once below the crosshead or never above it.
const LoadMotionStep::Row kPushToLoadAtRateRow{{L"KvPushToLoadAtRateStep", L"PullAtRate", 626, 625, true},
                                               cControllerCommand_setMinDistanceForMove,
                                               L"Exception, Break After %Drop",
                                               true};

} // namespace

KvPushToLoadAtRateStep::KvPushToLoadAtRateStep() : LoadMotionStep(kPushToLoadAtRateRow) {}
