// The test's statistics and run update over a long run list, each beside a peer in the same run.
//
// Goals: buildStatistics over 1,000 runs x 50 columns at most 10 ms, beside the same statistics found by
// one reverse walk per column and run; updateRuns over 1,000 runs with none stale at most 0.1 ms a frame,
// beside a bare walk reading the same flags.
#include "BenchRuntimeFolder.h"
#include "InTurns.h"
#include "UsedValue.h"

#include "KvStats.h"
#include "KvTest.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kRuns = 1000;
constexpr int kColumns = 50;

class CountingOSMain : public NimbralOSMain {
public:
    ZendalDataGuid newGuid() override { return ZendalDataGuid(L"RUN-" + std::to_wstring(++m_made)); }

private:
    int m_made = 0;
};

class DataStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvDataStep"; }
    std::vector<KvCoefficientPtr>* dataCoefficients() override { return &results; }
    std::vector<KvCoefficientPtr> results;
};

KvCoefficientPtr Result(const std::wstring& label, const std::wstring& value) {
    auto coefficient = MakeCounted<KvCoefficient>();
    coefficient->setValueHolder(
        MakeCounted<CoefficientField>(L"CoefValue", value, 1, ZendalDataNumber4(10), 1, 0));
    coefficient->setLabel(label);
    coefficient->setDisplayModes(L"Yes", L"Yes", L"Yes", L"Yes");
    return coefficient;
}

std::wstring Label(int column) {
    return L"Result" + std::to_wstring(column);
}

// A current test of 1,000 runs, each with the 50 results of its data step and the run-record values.
class LongRunList {
public:
    LongRunList() {
        UsePrivateRuntimeFolder();
        ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
        m_osMain = std::make_unique<OSMainAccess::Scoped>(SmartCountedPtr<NimbralOSMain>(new CountingOSMain));
        gKvTestPtr = KvTestPtr(new KvTest);
        auto* const dataStep = new DataStep;
        for (int column = 0; column < kColumns; ++column)
            dataStep->results.push_back(Result(Label(column), L"0"));
        gKvTestPtr->steps().push_back(KvTestStepPtr(dataStep));
        for (int i = 0; i < kRuns; ++i) {
            const KvRunPtr run = MakeCounted<KvRun>();
            for (const wchar_t* record : {L"Batch", L"User", L"Outcome", L"Date", L"Time"})
                run->coefficients().push_back(Result(record, L"x"));
            for (int column = 0; column < kColumns; ++column)
                run->coefficients().push_back(Result(Label(column), std::to_wstring(i % 97 + column)));
            gKvTestPtr->runs().push_back(run);
        }
        gKvTestPtr->rebuildShownRuns();
    }
    ~LongRunList() { gKvTestPtr.reset(); }

private:
    std::unique_ptr<OSMainAccess::Scoped> m_osMain;
};

void BM_BuildStatistics(benchmark::State& state) {
    const LongRunList list;
    std::size_t made = 0;
    TimeInTurns<1>(
        state, "literal_walk",
        [&] {
            gKvTestPtr->setStatisticsDirty(true);
            gKvTestPtr->buildStatistics();
            made = gKvTestPtr->statistics().size();
        },
        [&] {
            for (int column = 0; column < kColumns; ++column) {
                KvStats stats;
                benchmark::DoNotOptimize(stats.compute(Label(column)));
            }
        });
    if (made != kColumns) {
        state.SkipWithError("not every column gave statistics");
        return;
    }
    // Column c holds i % 97 + c over the runs i: its least, largest and mean value.
    double meanOfRest = 0.0;
    for (int i = 0; i < kRuns; ++i)
        meanOfRest += i % 97;
    meanOfRest /= kRuns;
    for (const SmartCountedPtr<KvStats>& stats : gKvTestPtr->statistics()) {
        const int column = std::stoi(stats->coefficientName.substr(6));
        if (stats->minimum != column || stats->maximum != 96 + column ||
            std::fabs(stats->mean - (meanOfRest + column)) > 1e-9) {
            state.SkipWithError("a column's statistics are not those of its values");
            return;
        }
    }
}
BENCHMARK(BM_BuildStatistics)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_UpdateRunsNoneStale(benchmark::State& state) {
    const LongRunList list;
    int due = 0;
    TimeInTurns<100>(
        state, "bare_walk", [] { gKvTestPtr->updateRuns(); },
        [&due] {
            due = 0;
            for (const KvRunPtr& run : gKvTestPtr->runs())
                due += run->needsResults() || (run->isSelected() && run->needsGraphs()) ? 1 : 0;
            MarkUsed(due);
        });
    // The walk over runs of which none is due, as the name says, and the runs all kept.
    if (due != 0 || gKvTestPtr->runs().size() != static_cast<std::size_t>(kRuns))
        state.SkipWithError("some runs were due for results or graphs");
}
BENCHMARK(BM_UpdateRunsNoneStale)->Iterations(20)->Unit(benchmark::kMicrosecond);

} // namespace
