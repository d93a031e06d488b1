#include "KeptRunCoefficients.h"

#include "KvRun.h"

namespace {

struct Keep {
    const KvTest* test = nullptr;
    ZendalDataGuid runId;
    std::vector<KvCoefficientPtr> coefficients;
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
}

std::vector<KvCoefficientPtr>* KeptRunCoefficients::of(const KvTest& test, const KvRun& run) {
    Keep& kept = TheKeep();
    // A run id is never given twice, so a test made where an old one was cannot take its copies.
    if (kept.test != &test || kept.runId != run.runId())
        return nullptr;
    return &kept.coefficients;
}
