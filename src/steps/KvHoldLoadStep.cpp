#include "KvHoldLoadStep.h"

namespace {

const HoldStep::Row kRow{{L"KvHoldLoadStep", L"HoldLoad", 460, 511, false}, true};

} // namespace

KvHoldLoadStep::KvHoldLoadStep() : HoldStep(kRow) {}
