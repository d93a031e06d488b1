/*
 * Supplies the fixed row that makes HoldStep hold load.
 */
#include "KvHoldLoadStep.h"

namespace {

const HoldStep::Row kHoldLoadRow{{L"KvHoldLoadStep", L"HoldLoad", 460, 511, false}, true};

} // namespace

KvHoldLoadStep::KvHoldLoadStep() : HoldStep(kHoldLoadRow) {}
