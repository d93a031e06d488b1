// Stand-in until the run results land.
#include "KvTest.h"

void KvTest::updateRunCoefficients(const KvRunPtr& /*run*/, bool /*force*/) {}

void KvTest::computeRunResults(const KvRunPtr& /*run*/, bool /*keepSamples*/) {}

void KvRun::applyTolerances() {}
