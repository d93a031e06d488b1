#pragma once

#include "BenchRuntimeFolder.h"
#include "CurrentTestQueries.h"
#include "KvRun.h"
#include "OSMainAccess.h"
#include "PasswordHash.h"
#include "SampleMaker.h"
#include "StreamMessage.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSecurityManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

// A spring pulled 0.0001 mm a sample: no load for the first 100,000 samples, then 2 N/mm; step 1 for
// the first half, step 2 for the rest; every sample marked, so the tidying joins the two steps.
// Shorter runs keep the shape: the same distance, the load free for the first tenth. A falling run is the
// same curve recorded backwards, the spring let back from 100 mm to rest (its times and steps still in
// order): a tension test searches its free length from its end back, over the load-free last tenth.
inline std::vector<StreamMessagePtr> SpringRun(std::int32_t count = 1000000, bool falling = false) {
    std::vector<StreamMessagePtr> samples;
    samples.reserve(static_cast<std::size_t>(count));
    const float scale = 1000000.0f / static_cast<float>(count);
    for (std::int32_t i = 0; i < count; ++i) {
        StreamMessagePtr sample = MakeSample(); // pooled, as the program makes them
        sample->m_ts = i;
        sample->m_sn = i < count / 2 ? 1 : 2;
        sample->m_cc = 1;
        const std::int32_t along = falling ? count - 1 - i : i;
        const float at = static_cast<float>(along) * scale;
        sample->m_d = sample->m_fd = at * 0.0001f;
        sample->m_l = along < count / 10 ? 0.0f : (at - 100000.0f) * 0.0002f + 5.0f;
        samples.push_back(sample);
    }
    return samples;
}

// What a spring run's results must be, from its shape, rising or falling: every free length at the end
// of the load-free tenth (10 mm) and every initial tension at the load where the spring takes it (5 N).
// Null when they are, else what is wrong (an unfound result holds 1e12).
inline const char* SpringResultsError(const KvRun& run) {
    constexpr double kFreeLength = 10.0;
    constexpr double kTension = 5.0;
    constexpr double kUnfound = 1e11;
    std::size_t freeLengths = 0;
    std::size_t tensions = 0;
    for (const KvCoefficientPtr& result : run.coefficients()) {
        const std::wstring kind = result->className();
        const double value = result->valueHolder()->toDouble();
        const bool freeLength = kind == L"KvFreeLengthDiscoveredCoefficient";
        const bool tension = kind == L"KvInitialTensionDiscoveredCoefficient";
        if (!freeLength && !tension)
            continue;
        ++(freeLength ? freeLengths : tensions);
        if (!(std::fabs(value) < kUnfound))
            return "a free length or initial tension was not found";
        if (std::fabs(value - (freeLength ? kFreeLength : kTension)) > 1e-6)
            return freeLength ? "a free length is not where the load starts"
                              : "an initial tension is not the load where the spring starts";
    }
    return freeLengths > 0 && tensions > 0 ? nullptr : "the run holds no free length or no initial tension";
}

// The peer: a copy of the run's sample list and one read of every sample's load, the least any
// computation over the run does.
inline void CopyAndScan(const KvRun& run, std::vector<StreamMessagePtr>& copy) {
    copy = run.samples();
    double sum = 0.0;
    for (const StreamMessagePtr& sample : copy)
        sum += sample->m_l;
    benchmark::DoNotOptimize(sum);
}

// A private data folder, a logged-in user and the current test's queries, as the results need them.
class ResultsBenchSession {
public:
    ResultsBenchSession() {
        UsePrivateRuntimeFolder();
        ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
        PasswordHash::setStrength(PasswordHash::Strength::kMinimum);
        m_users.setCurrentUser(m_users.findUser(ZendalDataGuid(L"User1")));
        CurrentTestQueries::installForProduct();
    }
    ~ResultsBenchSession() { CoefficientTestContext::install(nullptr); }
    ResultsBenchSession(const ResultsBenchSession&) = delete;
    ResultsBenchSession& operator=(const ResultsBenchSession&) = delete;

private:
    OSMainAccess::Scoped m_useMain{SmartCountedPtr<NimbralOSMain>(new NimbralOSMain)};
    ZendalSecurityManager m_users;
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped m_useUsers{&m_users};
};
