#include "KeptRunCoefficients.h"

#include "KvRun.h"
#include "KvTest.h"

void KeptRunCoefficients::keep(const KvTest& test, KvRun& run) {
    RunCoefficientKeep& kept = test.m_runCoefficientKeep;
    kept.coefficients = std::move(run.coefficients());
    run.coefficients().clear();
    kept.holds = true;
    kept.runId = run.runId();
    kept.madeNew.clear();
    if (kept.made && kept.madeForRunId == run.runId())
        kept.madeNew = std::move(kept.latestMadeNew);
    kept.latestMadeNew.clear();
    kept.made = false;
}

std::vector<KvCoefficientPtr>* KeptRunCoefficients::of(const KvTest& test, const KvRun& run) {
    RunCoefficientKeep& kept = test.m_runCoefficientKeep;
    // A run id is never given twice, so another run cannot take the copies.
    if (!kept.holds || kept.runId != run.runId())
        return nullptr;
    return &kept.coefficients;
}

void KeptRunCoefficients::noteMadeNew(const KvTest& test, const KvRun& run,
                                      std::vector<KvCoefficientPtr> made) {
    RunCoefficientKeep& kept = test.m_runCoefficientKeep;
    kept.latestMadeNew = std::move(made);
    kept.made = true;
    kept.madeForRunId = run.runId();
}

std::vector<KvCoefficientPtr> KeptRunCoefficients::takeMadeNew(const KvTest& test, const KvRun& run) {
    RunCoefficientKeep& kept = test.m_runCoefficientKeep;
    // A computation begins: what an earlier one noted is not for the keep that follows this one.
    kept.latestMadeNew.clear();
    kept.made = false;
    if (!kept.holds || kept.runId != run.runId())
        return {};
    std::vector<KvCoefficientPtr> made = std::move(kept.madeNew);
    kept.madeNew.clear();
    return made;
}
