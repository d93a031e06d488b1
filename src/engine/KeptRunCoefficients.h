#pragma once

#include "KvCoefficient.h"
#include "ZendalDataGuid.h"

#include <vector>

class KvRun;
class KvTest;

// What one test keeps of its current run's copies; held by the test.
struct RunCoefficientKeep {
    bool holds = false;
    ZendalDataGuid runId;
    std::vector<KvCoefficientPtr> coefficients;
    // Those of the kept coefficients that their computation made anew.
    std::vector<KvCoefficientPtr> madeNew;
    // What the latest computation made anew, for the keep that may follow it.
    bool made = false;
    ZendalDataGuid madeForRunId;
    std::vector<KvCoefficientPtr> latestMadeNew;
};

// The copies that a computation of the current run's results made for a formula's solve (an If step,
// a calc step) and that the solve's end takes out of the run again. They are kept, so the next such
// computation over the same run brings them up to date instead of making new copies, as a run's held
// copies are brought up to date when it is computed again. One keep for each test; GUI thread only.
class KeptRunCoefficients {
public:
    // Moves the run's coefficients into the keep, leaving the run without any.
    static void keep(const KvTest& test, KvRun& run);
    // The kept coefficients when they came from this test's run; none otherwise.
    static std::vector<KvCoefficientPtr>* of(const KvTest& test, const KvRun& run);
    // What the latest computation of the run's results made anew; the keep that follows it for the same
    // run takes the list along, so the next computation may use kept ones in place of new ones.
    static void noteMadeNew(const KvTest& test, const KvRun& run, std::vector<KvCoefficientPtr> made);
    // Those of the kept coefficients that their computation made anew, when they came from this test's
    // run; taken, so a computation that fails hands nothing on.
    static std::vector<KvCoefficientPtr> takeMadeNew(const KvTest& test, const KvRun& run);
};
