#include "KvTest.h"

// Stand-in until the run results land.
void KvTest::computeRunResults(const KvRunPtr&, bool) {}
