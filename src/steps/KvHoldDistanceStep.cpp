#include "KvHoldDistanceStep.h"

namespace {

const HoldStep::Row kRow{{L"KvHoldDistanceStep", L"HoldDistance", 459, 512, false, L"HoldHeight"}, false};

} // namespace

KvHoldDistanceStep::KvHoldDistanceStep() : HoldStep(kRow) {}
