#pragma once

#include "CurrentTestQueries.h"
#include "RunCurve.h"
#include "KvCoefficient.h"
#include "KvScope.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "ZendalInstanceSeam.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

// What the curve-analysis benchmarks need of the program: GUIDs for the runs, the engine's answers, and
// scopes anchored on run results.
class CountingOSMain : public NimbralOSMain {
public:
    ZendalDataGuid newGuid() override { return ZendalDataGuid(L"GUID-" + std::to_wstring(++m_made)); }

private:
    int m_made = 0;
};

struct Program {
    SmartCountedPtr<NimbralOSMain> osMain{new CountingOSMain};
    OSMainAccess::Scoped useOSMain{osMain};
    CurrentTestQueries queries;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useQueries{&queries};
};

// A run result placed at a sample index, for scopes to anchor on.
inline KvCoefficientPtr Anchor(const std::wstring& label, double index) {
    KvCoefficientPtr anchor = MakeCounted<KvCoefficient>();
    anchor->setLabel(label);
    anchor->setValueHolder(MakeCounted<CoefficientField>(L"Value", L"5", 1));
    anchor->setScopeIndexes(-1.0, -1.0, index);
    return anchor;
}

inline KvScopePtr AnchoredScope(const std::wstring& key, const std::wstring& label) {
    KvScopePtr scope = MakeCounted<KvScope>(key, label, 1, 4, 8);
    scope->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", L"0", 1, ZendalDataNumber4(6), 1, 0));
    scope->setBoundText(0, L"KbAt");
    return scope;
}

// The floor: one pass over the series.
inline double PlainPass(const CurveSeries& points) {
    double sum = 0.0;
    for (const SeriesPoint& point : points)
        sum += point.y;
    return sum;
}

// Each round: `prepare` (not timed), ours, then the plain pass over `series()`; the mean milliseconds of
// both and their ratio as counters.
template <class Prepare, class Ours, class Series>
void TimeBesidePlainPass(benchmark::State& state, Prepare&& prepare, Ours&& ours, Series&& series) {
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration floorTime{};
    std::int64_t rounds = 0;
    for (auto _ : state) {
        prepare();
        const Clock::time_point start = Clock::now();
        ours();
        const Clock::time_point middle = Clock::now();
        benchmark::DoNotOptimize(PlainPass(series()));
        floorTime += Clock::now() - middle;
        oursTime += middle - start;
        ++rounds;
    }
    const double oursMs = std::chrono::duration<double, std::milli>(oursTime).count() / rounds;
    const double floorMs = std::chrono::duration<double, std::milli>(floorTime).count() / rounds;
    state.counters["ours_ms"] = oursMs;
    state.counters["plain_pass_ms"] = floorMs;
    state.counters["ratio"] = oursMs / floorMs;
}
