/*
 * Supplies the fixed row that sets up the shared HoldStep for a position hold.
 */
#include "KvHoldDistanceStep.h"

namespace {

const HoldStep::Row kHoldDistanceRow{{L"KvHoldDistanceStep", L"HoldDistance", 459, 512, false, L"HoldHeight"},
                                     false};

} // namespace

KvHoldDistanceStep::KvHoldDistanceStep() : HoldStep(kHoldDistanceRow) {}
