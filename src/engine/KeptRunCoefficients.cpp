#include "KeptRunCoefficients.h"

#include "KvRun.h"

namespace {

struct Keep {
    const KvTest* test = nullptr;
    ZendalDataGuid runId;
    std::vector<KvCoefficientPtr> coefficients;
    // Those of the kept coefficients that their computation made anew.
    std::vector<KvCoefficientPtr> madeNew;
    // What the latest computation made anew, for the keep that may follow it.
    const KvTest* madeBy = nullptr;
    ZendalDataGuid madeForRunId;
    std::vector<KvCoefficientPtr> latestMadeNew;
};

// Never destroyed: coefficients are not taken apart while the program exits.
Keep& TheKeep() {
    static Keep* const keep = new Keep;
    return *keep;
}

} // namespace

void KeptRunCoefficients::keep(const KvTest& test, KvRun& run) {
    Keep& kept = TheKeep();
    kept.coefficients = std::move(run.coefficients());
    run.coefficients().clear();
    kept.test = &test;
    kept.runId = run.runId();
    kept.madeNew.clear();
    if (kept.madeBy == &test && kept.madeForRunId == run.runId())
        kept.madeNew = std::move(kept.latestMadeNew);
    kept.latestMadeNew.clear();
    kept.madeBy = nullptr;
}

std::vector<KvCoefficientPtr>* KeptRunCoefficients::of(const KvTest& test, const KvRun& run) {
    Keep& kept = TheKeep();
    // A run id is never given twice, so a test made where an old one was cannot take its copies.
    if (kept.test != &test || kept.runId != run.runId())
        return nullptr;
    return &kept.coefficients;
}

void KeptRunCoefficients::noteMadeNew(const KvTest& test, const KvRun& run,
                                      std::vector<KvCoefficientPtr> made) {
    Keep& kept = TheKeep();
    kept.latestMadeNew = std::move(made);
    kept.madeBy = &test;
    kept.madeForRunId = run.runId();
}

std::vector<KvCoefficientPtr> KeptRunCoefficients::takeMadeNew(const KvTest& test, const KvRun& run) {
    Keep& kept = TheKeep();
    // A computation begins: what an earlier one noted is not for the keep that follows this one.
    kept.latestMadeNew.clear();
    kept.madeBy = nullptr;
    if (kept.test != &test || kept.runId != run.runId())
        return {};
    std::vector<KvCoefficientPtr> made = std::move(kept.madeNew);
    kept.madeNew.clear();
    return made;
}
