// Goal: the deciding tick of an If step on a formula over a result and a variable, with 100 pending
// samples replayed into it (made before the tick, as the link makes them when they arrive), takes at
// most 400 ns per replayed sample ("ns_per_sample"), its one computation of the run's results included
// ("results_passes_per_tick" counts the computations of R; of the 30 results only those the formula reads
// are needed, "results_computed_per_tick" counts all computed). The peer is the literal path, which
// computes all the results and solves the formula at every sample.
#include "BenchRuntimeFolder.h"
#include "BuildBuiltInPhrases.h"
#include "CurrentTestQueries.h"
#include "FrameTurn.h"
#include "InTurns.h"
#include "KvCalcDiscoveredCoefficient.h"
#include "KvFormulaCoefficient.h"
#include "KvIfStep.h"
#include "KvRun.h"
#include "KvTest.h"
#include "LiteralIfStep.h"
#include "NimbralOSDataServices.h"
#include "NimbralOSXPMain.h"
#include "OSMainAccess.h"
#include "QuorbitFormulaTokenCoefficient.h"
#include "QuorbitFormulaTokenOperatorAddition.h"
#include "SampleMaker.h"
#include "StepRoles.h"
#include "StreamMessage.h"
#include "ZendiTextLanguageFiles.h"
#include "ZendiTextManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::int32_t kPending = 100;
constexpr int kResults = 30;

std::int64_t g_resultsComputed = 0;
std::int64_t g_readResultComputed = 0;

// A result taken from its variable, counted (the count is the benchmark's; it still computes alone).
class CountedResult : public KvCalcDiscoveredCoefficient {
public:
    using KvCalcDiscoveredCoefficient::KvCalcDiscoveredCoefficient;
    // Of its own class, as every result's copy is.
    KvCoefficient* clone() const override { return new CountedResult; }
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override {
        ++g_resultsComputed;
        if (label() == L"R")
            ++g_readResultComputed;
        KvCalcDiscoveredCoefficient::computeResult(runId, samples);
    }
};

// A step that finishes at once; as the data step it holds the run's results.
class PlainStep : public KvTestStep {
public:
    explicit PlainStep(const wchar_t* type) : m_type(type) {}
    // Of one type all its life, as every step class is.
    std::wstring className() const final { return m_type; }
    std::wstring_view fixedClassName() const final { return m_type; }
    CoefficientList* dataCoefficients() override { return &results; }
    bool doRunAction(KvRunStatus&) override {
        finish();
        return false;
    }
    CoefficientList results;

private:
    const wchar_t* m_type;
};

// The debug log discarded.
class QuietServices : public NimbralOSDataServices {
public:
    void writeDebugLog(const std::wstring&) override {}
};

// Pre-test, If on "R + X", data with 30 results, post-test; running, the If step just started.
class Program {
public:
    explicit Program(const KvTestStepPtr& ifStep) : m_if(ifStep) {
        m_test = MakeCounted<KvTest>();
        m_test->setTestFilePath(L"Tests\\Bench.vnttestdef");
        add(MakeCounted<PlainStep>(L"KvPreTestStep"));
        auto formula = MakeCounted<QuorbitFormula>();
        formula->appendToken(MakeCounted<QuorbitFormulaTokenCoefficient>(L"R"));
        formula->appendToken(MakeCounted<QuorbitFormulaTokenOperatorAddition>());
        formula->appendToken(MakeCounted<QuorbitFormulaTokenCoefficient>(L"X"));
        m_if->findCoefficient(ZendalDataGuid(L"CoefFormula")).dynamicCast<KvFormulaCoefficient>()->setFormula(formula);
        add(m_if);
        const auto data = MakeCounted<PlainStep>(L"KvDataStep");
        for (int i = 0; i < kResults; ++i)
            data->results.push_back(MakeCounted<CountedResult>(i == 0 ? L"R" : L"R" + std::to_wstring(i)));
        add(data);
        add(MakeCounted<PlainStep>(L"KvPostTestStep"));
        m_test->setVariableValue(L"X", 1.0);
        m_test->setVariableValue(L"R", 2.0);
        gKvTestPtr = m_test;
        m_test->startTest();
        while (!m_if->m_started)
            m_test->performRunAction();
    }
    // The samples that arrive from the stand before the tick, made by the link as they come.
    void receive() {
        for (std::int32_t i = 0; i < kPending; ++i) {
            const StreamMessagePtr sample = MakeSample();
            sample->m_sn = 2;
            sample->m_s = 1;
            m_test->currentRun()->pendingSamples().push_back(sample);
        }
    }
    // The tick that decides, with the samples pending; then the If step started again. Whether it decided
    // true, as R + X = 3 must.
    bool decide() {
        // Each deciding tick is a frame of its own.
        const FrameTurn::Scope frame;
        gKvTestPtr = m_test;
        m_test->performRunAction();
        const auto* const condition = dynamic_cast<const IfStepCondition*>(m_if.get());
        const bool decidedTrue = m_if->m_done && condition && condition->conditionResult();
        m_if->reset();
        m_test->setRunStepIndex(0);
        m_test->performRunAction();
        return decidedTrue;
    }
    ~Program() { m_test->setRunning(false); }

private:
    void add(const KvTestStepPtr& step) {
        step->setStepNo(static_cast<std::int32_t>(m_test->steps().size()) + 1);
        m_test->steps().push_back(step);
    }
    KvTestStepPtr m_if;
    KvTestPtr m_test;
};

void BM_IfStepDecidingTick(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
    const OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new NimbralOSXPMain));
    QuietServices quiet;
    ZendalOSServices* const previous = &ZendalOSServices::installed();
    ZendalOSServices::install(&quiet);
    CurrentTestQueries::installForProduct();
    // The program's own phrases, as its start-up reads them: the run's record values and the column
    // names are looked up by phrase at every computation.
    ZendiTextManager texts;
    const ZendalInstanceSeam<ZendiTextManager>::Scoped useTexts(&texts);
    BuildBuiltInPhrases();
    const bool definitionsRead = LoadTextDefinitions();
    LoadLanguageFiles(L"en");
    texts.setCurrentLanguage(L"en");
    if (!definitionsRead || !texts.hasPhrase(ZendalDataGuid(L"RunSuccess"))) {
        state.SkipWithError("the program's phrases were not found beside the benchmark");
        ZendalOSServices::install(previous);
        return;
    }
    {
        Program once(MakeCounted<KvIfStep>());
        Program literal(MakeCounted<LiteralIfStep>());
        std::int64_t onceTicks = 0;
        std::int64_t onceResults = 0;
        std::int64_t oncePasses = 0;
        bool allTrue = true;
        const double ours = TimeInTurnsPrepared<10>(
            state, "literal", [&] { once.receive(); },
            [&] {
                const std::int64_t before = g_resultsComputed;
                const std::int64_t passesBefore = g_readResultComputed;
                allTrue = once.decide() && allTrue;
                onceResults += g_resultsComputed - before;
                oncePasses += g_readResultComputed - passesBefore;
                ++onceTicks;
            },
            [&] { literal.receive(); }, [&] { allTrue = literal.decide() && allTrue; });
        if (!allTrue)
            state.SkipWithError("an If step did not decide its condition true");
        state.counters["ns_per_sample"] = ours / kPending;
        state.counters["within_400ns"] = ours / kPending <= 400.0 ? 1.0 : 0.0;
        state.counters["results_passes_per_tick"] =
            static_cast<double>(oncePasses) / static_cast<double>(onceTicks);
        state.counters["results_computed_per_tick"] =
            static_cast<double>(onceResults) / static_cast<double>(onceTicks);
    }
    gKvTestPtr.reset();
    ZendalOSServices::install(previous);
}
BENCHMARK(BM_IfStepDecidingTick)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
