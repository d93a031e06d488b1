/*
 * Checks how a test fills a run with coefficients: the record taken from its steps, the verdict
 * and the data step's results, and what is later updated, pruned or left alone. The fixture builds
 * a current test in gKvTestPtr with its own text, user, clock and query services, and the first
 * cases compare fixed input with exact lists and values. Later cases build two equal tests from
 * one seed, put both through the same random changes and compare a test that reuses copies or
 * computes only part with one that computes in full. The computation works on the current test, so
 * a case with several tests sets gKvTestPtr before each one computes.
 */
#include "BoardTtlExtensometer.h"
#include "CurrentTestQueries.h"
#include "FakeQuerySteps.h"
#include "KvAnswerDiscoveredCoefficient.h"
#include "KvCalcDiscoveredCoefficient.h"
#include "KvCommentDiscoveredCoefficient.h"
#include "KvCrossSectionalAreaCoefficient.h"
#include "KvExtensometerCoefficient.h"
#include "KvFieldNameCoefficient.h"
#include "KvMaterialBatchCoefficient.h"
#include "KvNumberOfCyclesDiscoveredCoefficient.h"
#include "KvPassFailCoefficient.h"
#include "KvRunNoCoefficient.h"
#include "KvSamplingRateCoefficient.h"
#include "KvShapeGaugeLengthCoefficient.h"
#include "KvShapeWidthCoefficient.h"
#include "KvTest.h"
#include "KvUserNameDiscovered.h"
#include "NimbralOSFileForWriting.h"
#include "PasswordHash.h"
#include "RunLoadQueue.h"
#include "RunWorkers.h"
#include "SampleMaker.h"
#include "StoredTime.h"
#include "StoredTimeClock.h"
#include "ZendalSecurityManager.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// A step of a stored type: the data step holds results, the sample step computes an area.
class ResultsStep : public KvTestStep {
public:
    explicit ResultsStep(std::wstring type) : m_type(std::move(type)) {}
    std::wstring className() const override { return m_type; }
    // One class plays every kind of step, told apart by its type text. Results put into a step of
    // another type stay hidden, because it answers null here.
    std::vector<KvCoefficientPtr>* dataCoefficients() override {
        return m_type == L"KvDataStep" ? &results : nullptr;
    }
    // With no area set, the caller's value is left untouched and the answer is false. The optional
    // keeps "no area" apart from an area of zero.
    bool computeCrossSectionalArea(double& out) override {
        if (area)
            out = *area;
        return area.has_value();
    }
    bool usesExtensometer() const override { return extensometer; }
    std::vector<KvCoefficientPtr> results;
    std::optional<double> area;
    bool extensometer = false;

private:
    std::wstring m_type;
};

// A result that writes half a value and then fails; its copies are of its own class.
class HalfDoneResult : public KvCoefficient {
public:
    HalfDoneResult() {
        setValueHolder(MakeCounted<CoefficientField>(L"CoefHalfDone", L"defined", 1));
        setLabel(L"Half");
    }
    // The clone is built by the constructor alone, so it does not itself bring over an edited
    // label, value, step number or revision from the original.
    KvCoefficient* clone() const override { return new HalfDoneResult; }
    void computeResult(const ZendalDataGuid&, const CoefficientSampleList&) override { fail(); }
    void computeWithoutSamples(const ZendalDataGuid&) override { fail(); }

private:
    // The value is written before the throw, so a computation that works straight on the
    // definition or on the run's coefficient would leave "half" to be seen there.
    void fail() {
        setValueText(L"half");
        throw std::runtime_error("computation failed");
    }
};

class FixedClock : public StoredTimeClock {
public:
    std::int64_t now() const override { return at; }
    // Public so that a case can move the time on between two computations.
    std::int64_t at = 1700000000;
};

// The text is written even when it is empty, but an empty label is not set: the coefficient then
// keeps the label its class gives it.
template <class Coefficient> KvCoefficientPtr Holding(const std::wstring& text, const std::wstring& label = L"") {
    const KvCoefficientPtr coefficient = MakeCounted<Coefficient>();
    coefficient->valueHolder()->fromWideString(text);
    if (!label.empty())
        coefficient->setLabel(label);
    return coefficient;
}

// Samples with these step numbers, each marked.
std::vector<StreamMessagePtr> Marked(std::initializer_list<std::int32_t> steps) {
    std::vector<StreamMessagePtr> samples;
    for (const std::int32_t step : steps) {
        samples.push_back(MakeSample());
        samples.back()->m_sn = step;
        samples.back()->m_cc = 1;
        // The size is read after the push, so the samples are numbered from 1.
        samples.back()->m_l = static_cast<float>(samples.size());
    }
    return samples;
}

// A test of a pre-test step (batch, run number, comment, rate), a sample step, an ask step and a data
// step (cycles, a calculated value, the answer and the pass/fail column), as the current test with a
// logged-in user.
class KvTestRunResultsTest : public EngineSeamTest {
protected:
    void SetUp() override {
        EngineSeamTest::SetUp();
        SmartCountedPtr<ZendiTextLanguagePhraseList> english(new ZendiTextLanguagePhraseList(L"en", L"English"));
        for (const auto& [key, text] : {std::pair{L"TolerancePass", L"Pass"}, {L"ToleranceFail", L"Fail"},
                                        {L"RunSuccess", L"Done"}, {L"RunFailure", L"Failed"},
                                        {L"CoefPassFailCoefficient", L"Pass/Fail"}})
            english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
        m_phrases.addLanguageList(english);
        // Set before the first user is looked up, and put back in TearDown.
        PasswordHash::setStrength(PasswordHash::Strength::kMinimum);
        const ZendalSecurityManager::UserPtr user = m_users.findUser(ZendalDataGuid(L"User1"));
        user->setFieldText(ZendalDataGuid(L"UserDisplayName"), L"Ann Operator");
        m_users.setCurrentUser(user);
        // Answers are kept outside the test object, so they are cleared here and again in
        // TearDown; otherwise one case could read what another had answered.
        ClearAskAnswers();
        SetAskAnswer(L"Colour", L"red");

        gKvTestPtr = KvTestPtr(new KvTest);
        m_preTest = step(L"KvPreTestStep");
        m_preTest->inputCoefficients() = {Holding<KvMaterialBatchCoefficient>(L"B7"), Holding<KvRunNoCoefficient>(L"7"),
                                     Holding<KvCommentDiscoveredCoefficient>(L"note"),
                                     Holding<KvSamplingRateCoefficient>(L"100")};
        m_sample = step(L"KvSampleStep");
        m_sample->inputCoefficients() = {Holding<KvShapeGaugeLengthCoefficient>(L"50"),
                                    Holding<KvCrossSectionalAreaCoefficient>(L"3"),
                                    Holding<KvShapeWidthCoefficient>(L"10")};
        // The step also holds an area of 3 as its own coefficient. The two values differ so that
        // the checks can tell which one wins: 12.5 must end up both in the run and in the step.
        m_sample->area = 12.5;
        // This is the third step added: index 2 when the queries ask for it, but step number 3 on
        // the answer the run receives.
        step(L"KvAskStep")->inputCoefficients() = {Holding<KvFieldNameCoefficient>(L"Colour")};
        m_data = step(L"KvDataStep");
        // Cases reach these by position: 0 is the cycle count, 1 the calculated value, 2 the
        // answer and 3 the pass/fail column. Results a case adds start at 4, so a new one belongs
        // at the end.
        m_data->results = {Holding<KvNumberOfCyclesDiscoveredCoefficient>(L"", L"Cycles"),
                           KvCoefficientPtr(new KvCalcDiscoveredCoefficient(L"Var1")),
                           Holding<KvAnswerDiscoveredCoefficient>(L"", L"Colour"),
                           MakeCounted<KvPassFailCoefficient>()};
        // The calculated result named Var1 finds its value through this variable of the same name.
        gKvTestPtr->setVariableValue(L"Var1", 2.5);
        m_run = MakeCounted<KvRun>();
        gKvTestPtr->runs().push_back(m_run);
        // A call of computeRunResults with an empty run pointer works on this current run, which
        // is why several cases pass {} and then look into m_run.
        gKvTestPtr->setCurrentRun(m_run);
        gKvTestPtr->rebuildShownRuns();
    }
    void TearDown() override {
        ClearAskAnswers();
        // The strength is a static setting that outlives the fixture, so without this line the
        // minimum would stay in force for tests that run afterwards.
        PasswordHash::setStrength(PasswordHash::Strength::kInteractive);
        EngineSeamTest::TearDown();
    }

    // Appends to the steps of the current test, so the order of the calls is the order of the
    // steps. gKvTestPtr must already hold a test.
    SmartCountedPtr<ResultsStep> step(const std::wstring& type) {
        auto made = SmartCountedPtr<ResultsStep>(new ResultsStep(type));
        gKvTestPtr->steps().push_back(made);
        return made;
    }
    static std::vector<std::wstring> classesOf(const KvRunPtr& run) {
        std::vector<std::wstring> listed;
        for (const KvCoefficientPtr& coefficient : run->coefficients())
            listed.push_back(coefficient->className());
        return listed;
    }
    // Labels are listed along with the classes because a class can occur more than once in a run,
    // as the answer does. Values are left out, so that two computations with different verdicts
    // can still be compared as sets.
    std::vector<std::wstring> classesAndLabels() const {
        std::vector<std::wstring> listed;
        for (const KvCoefficientPtr& coefficient : m_run->coefficients())
            listed.push_back(coefficient->className() + L" " + coefficient->label());
        return listed;
    }
    // The texts of the run's pass/fail coefficients: the verdict and the data step's column.
    std::vector<std::wstring> verdicts() const {
        std::vector<std::wstring> texts;
        for (const KvCoefficientPtr& coefficient : m_run->coefficients())
            if (coefficient->getCoefficientId() == ZendalDataGuid(L"CoefPassFailCoefficient"))
                texts.push_back(coefficient->valueHolder()->toWideString());
        return texts;
    }
    // The run must hold a coefficient with this id, as the result of the lookup is used without a
    // check.
    std::wstring text(const wchar_t* id) const { return m_run->findCoefficientById(id)->valueHolder()->toWideString(); }

    ZendiTextManager m_phrases;
    // Each scope holds the address of the member declared just before it. Members are destroyed in
    // reverse order, so the scope ends before the object it points to; keep each pair in this
    // order.
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    ZendalSecurityManager m_users;
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped m_useUsers{&m_users};
    FixedClock m_clock;
    ZendalInstanceSeam<StoredTimeClock>::Scoped m_useClock{&m_clock};
    CurrentTestQueries m_queries;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped m_useQueries{&m_queries};
    SmartCountedPtr<ResultsStep> m_preTest, m_sample, m_data;
    KvRunPtr m_run;
};

} // namespace

TEST_F(KvTestRunResultsTest, TheRunGetsItsRecordAndResultsInOrder) {
    m_run->samples() = Marked({1, 1, 2, 2, 2, 3});
    // The false lets the computation change the sample list for good, which the count of 8 below
    // relies on. With true the run would hold its six samples afterwards.
    gKvTestPtr->computeRunResults({}, false);
    // The sampling rate is no column of the data step: the pruning drops it.
    const std::vector<std::wstring> golden{
        L"KvMaterialBatchCoefficient",    L"KvRunNoCoefficient",
        L"KvShapeGaugeLengthCoefficient", L"KvCrossSectionalAreaCoefficient",
        L"KvShapeWidthCoefficient",       L"KvCommentDiscoveredCoefficient",
        L"KvUserNameDiscovered",          L"KvRunResultDiscovered",
        L"KvPassFailCoefficient",         L"KvDateDiscoveredCoefficient",
        L"KvTimeDiscoveredCoefficient",   L"KvAnswerDiscoveredCoefficient",
        L"KvNumberOfCyclesDiscoveredCoefficient", L"KvCalcDiscoveredCoefficient",
        L"KvAnswerDiscoveredCoefficient", L"KvPassFailCoefficient"};
    EXPECT_EQ(classesOf(m_run), golden);

    EXPECT_EQ(text(L"CoefMaterialBatch"), L"B7");
    EXPECT_EQ(m_run->getRunNo(), 7);
    EXPECT_EQ(m_run->findCoefficientById(L"CoefCrossSectionalArea")->valueHolder()->toDouble(), 12.5);
    EXPECT_EQ(m_sample->findCoefficient(L"CoefCrossSectionalArea")->valueHolder()->toDouble(), 12.5)
        << "the step keeps the area it computed";
    EXPECT_EQ(text(L"CoefUserName"), L"Ann Operator");
    // With no limit missed, the record's verdict reads Pass and the data step's column stays
    // empty. When a result misses its limits both read Fail, as a later case shows.
    EXPECT_EQ(verdicts(), (std::vector<std::wstring>{L"Pass", L""}));
    EXPECT_EQ(text(L"CoefDate"), FormatStoredTime(1700000000));
    // Both coefficients hold the same full text of the clock's moment; neither is cut down to a
    // date or a time.
    EXPECT_EQ(text(L"CoefTime"), text(L"CoefDate"));
    // Index 11 is the answer that the record takes from the ask step. The data step's own Colour
    // column follows at index 14 with the same class and label, so the position is used instead of
    // the name.
    const KvCoefficientPtr answer = m_run->coefficients()[11];
    EXPECT_EQ(answer->label(), L"Colour");
    EXPECT_EQ(answer->valueHolder()->toWideString(), L"red");
    EXPECT_EQ(answer->getStepNo(), 3);
    // Steps 2 and 3 start at the last sample of the step before: 6 samples and two joins.
    EXPECT_EQ(m_run->samples().size(), 8u);
    // Step 2 has three samples of its own and the joined copy at its start, which makes four;
    // steps 1 and 3 have two each.
    EXPECT_EQ(m_run->findCoefficientByName(L"Cycles")->valueHolder()->toInt(), 4);
    EXPECT_EQ(m_run->findCoefficientByName(L"Var1")->valueHolder()->toDouble(), 2.5);
    EXPECT_EQ(m_data->results[0]->valueHolder()->toWideString(), kUnsetValueText)
        << "the data step carries no value into the next run";
    EXPECT_EQ(m_data->results[1]->valueHolder()->toWideString(), kUnsetValueText);

    // Without a sample step: eight undefined specimen values, no shape length; without a data step no
    // answers and no results.
    gKvTestPtr->steps() = {m_preTest};
    // This run is not in the test's list of runs and is handed over directly, so the computation
    // must not depend on finding it there.
    const KvRunPtr bare = MakeCounted<KvRun>();
    // The flag is set before the computation because the run result is drawn from it: index 13
    // below must read as the failure phrase.
    bare->setError(true, L"", L"", L"stopped", __FILE__, __LINE__);
    gKvTestPtr->computeRunResults(bare, false);
    // With no data step there are no columns to prune by, so the sampling rate, which the first
    // run lost, stays here between the comment and the user name.
    EXPECT_EQ(classesOf(bare), (std::vector<std::wstring>{
                           L"KvMaterialBatchCoefficient", L"KvRunNoCoefficient", L"KvShapeGaugeLengthCoefficient",
                           L"KvCrossSectionalAreaCoefficient", L"KvShapeWidthCoefficient",
                           L"KvShapeThicknessCoefficient", L"KvShapeDiameterCoefficient",
                           L"KvOuterDiameterCoefficient", L"KvWallThicknessCoefficient", L"KvShapeAreaCoefficient",
                           L"KvCommentDiscoveredCoefficient", L"KvSamplingRateCoefficient", L"KvUserNameDiscovered",
                           L"KvRunResultDiscovered", L"KvPassFailCoefficient", L"KvDateDiscoveredCoefficient",
                           L"KvTimeDiscoveredCoefficient"}));
    EXPECT_EQ(bare->findCoefficientById(L"CoefShapeWidth")->valueHolder()->toWideString(), kUnsetValueText);
    EXPECT_EQ(bare->coefficients()[13]->valueHolder()->toWideString(), PhraseTextOf(L"RunFailure"));
}

TEST_F(KvTestRunResultsTest, TidyingDropsUnmarkedStretchesAndJoinsTheSteps) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> marks, steps;
        std::vector<float> kept; // the loads, which number the samples from 1; 0 marks an inserted copy
        std::vector<std::int32_t> keptSteps;
    };
    // In the first case samples 1 and 2 come before the first mark and stay, 4 and 5 lie between
    // marks and go, and of the unmarked end only the last sample, 9, stays. In the second, step 2
    // begins with a copy of sample 2, so the load 2 appears twice, first under step 1 and then
    // under step 2. In the third, going from step 1 to step 3 adds no copy.
    const Case cases[] = {
        {"unmarked between marked go", {0, 0, 1, 0, 0, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
         {1, 2, 3, 6, 7, 9}, {0, 0, 0, 0, 0, 0}},
        {"a new step starts at the sample before", {1, 1, 1}, {1, 1, 2}, {1, 2, 2, 3}, {1, 1, 2, 2}},
        {"a skipped step is not joined", {1, 1, 1}, {1, 1, 3}, {1, 2, 3}, {1, 1, 3}},
        {"nothing", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<StreamMessagePtr> samples;
        for (std::size_t i = 0; i < c.marks.size(); ++i) {
            samples.push_back(MakeSample());
            samples.back()->m_cc = c.marks[i];
            samples.back()->m_sn = c.steps[i];
            samples.back()->m_l = static_cast<float>(i + 1);
        }
        // Holds on to the object itself, so that the check below can compare addresses; equal
        // values alone would also pass for a list of copies.
        const StreamMessagePtr first = samples.empty() ? StreamMessagePtr() : samples.front();
        // The list is changed in place, by removing entries as well as inserting them.
        KvTest::tidyRunSamples(ZendalDataGuid(), samples, false);
        std::vector<float> loads;
        std::vector<std::int32_t> steps;
        for (const StreamMessagePtr& sample : samples)
            loads.push_back(sample->m_l), steps.push_back(sample->m_sn);
        EXPECT_EQ(loads, c.kept) << c.name;
        EXPECT_EQ(steps, c.keptSteps) << c.name;
        if (first) {
            EXPECT_EQ(samples.front().get(), first.get()) << c.name << ": the samples themselves are kept";
        }
    }
    // The joining copy is a sample of its own with every field of the one before.
    std::vector<StreamMessagePtr> samples = Marked({1, 2});
    // A value is put into one more field so that a join which filled in only the step and the load
    // would fail the comparison.
    samples[0]->m_e2 = 4.5f;
    KvTest::tidyRunSamples(ZendalDataGuid(), samples, false);
    ASSERT_EQ(samples.size(), 3u);
    // Expected is the whole sample with only its step changed, so a field the join forgets shows
    // up without being named here.
    StreamMessage expected = *samples[0];
    expected.m_sn = 2;
    EXPECT_EQ(*samples[1], expected);
    EXPECT_NE(samples[1].get(), samples[0].get());
    KvTest::tidyRunSamples(ZendalDataGuid(), samples, false);
    EXPECT_EQ(samples.size(), 3u) << "tidying a tidied run again adds no second start";
}

// Results read the list: only a tidying that changes it counts it as changed, so the run's kept graphs and
// series outlive a results pass over a tidy run.
TEST_F(KvTestRunResultsTest, OnlyATidyingCountsTheListAsChanged) {
    m_run->samples() = Marked({1});
    // The stamp is read after the samples are set, so that only the computation can account for a
    // difference.
    const std::uint64_t tidy = m_run->listStamp();
    gKvTestPtr->computeRunResults(m_run, true);
    EXPECT_EQ(m_run->listStamp(), tidy);
    m_run->samples() = Marked({1, 2});
    const std::uint64_t joined = m_run->listStamp();
    // Even a call that keeps the samples moves the stamp when the list needs a join, although the
    // next case finds the same samples in the run afterwards. Graphs and series kept under the old
    // stamp are then out of date.
    gKvTestPtr->computeRunResults(m_run, true);
    EXPECT_NE(m_run->listStamp(), joined);
}

TEST_F(KvTestRunResultsTest, ComputingAgainLeavesOneSetAndTheLastVerdict) {
    // The cycle count must lie between 3 and 10: one sample per step is too few.
    m_data->results[0]->getTolerance(0)->fromWideString(L"3");
    m_data->results[0]->getTolerance(1)->fromWideString(L"10");
    m_run->samples() = Marked({1});
    const std::vector<StreamMessagePtr> before = m_run->samples();
    gKvTestPtr->computeRunResults(m_run, true);
    EXPECT_EQ(verdicts(), (std::vector<std::wstring>{L"Fail", L"Fail"}));
    // Taken after a failing computation and compared with later ones that pass: the set of
    // coefficients must not depend on the verdict.
    const std::vector<std::wstring> firstSet = classesAndLabels();

    // The run now has four samples of step 1 and three of step 2, seven in all. The join adds the
    // eighth, which is the size expected once the samples need not be kept.
    for (const StreamMessagePtr& sample : Marked({1, 1, 1, 2, 2, 2}))
        m_run->samples().push_back(sample);
    const std::vector<StreamMessagePtr> grown = m_run->samples();
    gKvTestPtr->computeRunResults(m_run, true);
    EXPECT_EQ(m_run->samples(), grown) << "a keep-samples call leaves the very samples";
    EXPECT_EQ(classesAndLabels(), firstSet) << "one set, not two";
    EXPECT_EQ(m_run->findCoefficientByName(L"Cycles")->valueHolder()->toInt(), 4);
    gKvTestPtr->computeRunResults(m_run, false);
    EXPECT_EQ(m_run->samples().size(), 8u) << "one join before the first sample of step 2";
    gKvTestPtr->computeRunResults(m_run, false);
    EXPECT_EQ(m_run->samples().size(), 8u) << "a second computation adds no second join";
    EXPECT_EQ(classesAndLabels(), firstSet);
    EXPECT_EQ(verdicts(), (std::vector<std::wstring>{L"Pass", L""}))
        << "no stale failing copy is left to fail the run";
    EXPECT_NE(before.size(), m_run->samples().size());
}

TEST_F(KvTestRunResultsTest, AnUpdateRecomputesOnlyStaleOrForcedResults) {
    m_run->samples() = Marked({1, 1, 2});
    gKvTestPtr->computeRunResults(m_run, false);
    // The pointer is held across the updates and read again after them, so an update must write
    // into the coefficient the run already has and not put a new one in its place.
    const KvCoefficientPtr cycles = m_run->findCoefficientByName(L"Cycles");
    const std::wstring cyclesText = cycles->valueHolder()->toWideString();
    // The first computation left two samples in step 2, its own and the joined copy. These four
    // make six, the cycle count expected once the result is recomputed.
    for (const StreamMessagePtr& sample : Marked({2, 2, 2, 2}))
        m_run->samples().push_back(sample);
    // Changed while the run holds 2.5. The later checks tell from the value, 2.5 or 9, whether the
    // run kept its own or took the variable anew.
    gKvTestPtr->setVariableValue(L"Var1", 9.0);
    const std::size_t held = m_run->coefficients().size();

    gKvTestPtr->updateRunCoefficients(m_run, false);
    EXPECT_EQ(cycles->valueHolder()->toWideString(), cyclesText) << "up to date: left alone";

    // The definition's revision now differs from the one on the run's copy, and that difference
    // makes the copy stale. The update takes the number over, or the copy would count as stale the
    // next time too.
    m_data->results[0]->setRevisionNo(3);
    m_data->results.push_back(Holding<KvNumberOfCyclesDiscoveredCoefficient>(L"", L"More cycles"));
    gKvTestPtr->updateRunCoefficients(m_run, false);
    EXPECT_EQ(cycles->valueHolder()->toInt(), 6) << "a changed definition is recomputed";
    EXPECT_EQ(cycles->getRevisionNo(), 3);
    EXPECT_EQ(m_run->findCoefficientByName(L"Var1")->valueHolder()->toDouble(), 2.5) << "unchanged: kept";
    ASSERT_EQ(m_run->coefficients().size(), held + 1);
    EXPECT_EQ(m_run->coefficients().back()->label(), L"More cycles") << "a new result goes after the others";
    EXPECT_EQ(m_data->results[0]->valueHolder()->toWideString(), kUnsetValueText)
        << "the data step is left as it was";
    EXPECT_EQ(m_data->results[3]->valueHolder()->toWideString(), L"");

    gKvTestPtr->updateRunCoefficients(m_run, true);
    EXPECT_EQ(m_run->findCoefficientByName(L"Var1")->valueHolder()->toDouble(), 2.5)
        << "a calculated value the run holds is kept even when forced";
    // Writing the not-set text is what makes the value count as missing, since the coefficient
    // itself stays in the run.
    m_run->findCoefficientByName(L"Var1")->valueHolder()->fromWideString(kUnsetValueText);
    gKvTestPtr->updateRunCoefficients(m_run, true);
    EXPECT_EQ(m_run->findCoefficientByName(L"Var1")->valueHolder()->toDouble(), 9.0) << "a missing one is taken";
    // Unlike computeRunResults, an update does not take an empty pointer for the current run; it
    // throws.
    EXPECT_THROW(gKvTestPtr->updateRunCoefficients({}, true), BaseException);
}

// The results' classes alternate in the step: each computes as its own class says, the calculated one
// keeping the value it held when its copy was made, the others computing theirs.
TEST_F(KvTestRunResultsTest, EachResultComputesAsItsClassWhateverClassComesBefore) {
    m_run->samples() = Marked({1, 1, 2});
    m_data->results.push_back(KvCoefficientPtr(new KvCalcDiscoveredCoefficient(L"Var2")));
    m_data->results.push_back(Holding<KvNumberOfCyclesDiscoveredCoefficient>(L"", L"More cycles"));
    // The variable Var1 is 2.5 and no variable is called Var2, so finding 5.5 and 6.5 in the run
    // shows that both values came from the step's definitions.
    m_data->results[1]->setValueText(L"5.5");
    m_data->results[4]->setValueText(L"6.5");
    gKvTestPtr->computeRunResults(m_run, false);
    EXPECT_EQ(m_run->findCoefficientByName(L"Var1")->valueHolder()->toWideString(), L"5.5");
    EXPECT_EQ(m_run->findCoefficientByName(L"Var2")->valueHolder()->toWideString(), L"6.5");
    // Two samples of step 1, and one of step 2 with its joined start: no step has more than two.
    // The second count at the end must give the same, though calculated results come before it.
    EXPECT_EQ(m_run->findCoefficientByName(L"Cycles")->valueHolder()->toInt(), 2);
    EXPECT_EQ(m_run->findCoefficientByName(L"More cycles")->valueHolder()->toInt(), 2);
}

TEST_F(KvTestRunResultsTest, AFailingResultLeavesItsDefinitionAndNoHalfValueInTheRun) {
    m_data->results.push_back(KvCoefficientPtr(new HalfDoneResult));
    // HalfDoneResult fails in both of its compute methods, so the case runs with an empty sample
    // list and again with one sample.
    for (const bool withSamples : {false, true}) {
        m_run->samples() = withSamples ? Marked({1}) : std::vector<StreamMessagePtr>{};
        EXPECT_THROW(gKvTestPtr->computeRunResults(m_run, true), std::runtime_error);
        // Read from the definition after the throw and not written out here, so the run's copy is
        // compared with whatever the definition really holds.
        const std::wstring defined = m_data->results.back()->valueHolder()->toWideString();
        EXPECT_NE(defined, L"half") << withSamples;
        EXPECT_EQ(m_run->findCoefficientByName(L"Half")->valueHolder()->toWideString(), defined) << withSamples;
        EXPECT_EQ(m_run->findCoefficientByName(L"Var1")->valueHolder()->toDouble(), 2.5)
            << "the results before it are in";
        EXPECT_EQ(m_data->results[1]->valueHolder()->toWideString(), kUnsetValueText)
            << "the calculated definition is left as it was";
    }
}

// The step's choice decides, not whether it holds the choice: every sample step holds "CoefExtensometer".
TEST_F(KvTestRunResultsTest, OnlyAStepUsingAnExtensometerTakesItsGaugeLength) {
    // The choice is there in both rounds of the loop, and only the step's extensometer flag
    // changes between them.
    m_sample->inputCoefficients().push_back(Holding<KvExtensometerCoefficient>(L"ExtensometerNo"));
    const double attached = ExtensometerGaugeLength(1);
    ASSERT_NE(attached, 50.0) << "the case would not tell the two apart";
    for (const bool uses : {false, true}) {
        m_sample->extensometer = uses;
        // Removes the gauge length of the round before, which the lookup by id could otherwise
        // find again.
        m_run->coefficients().clear();
        gKvTestPtr->computeRunResults({}, false);
        EXPECT_EQ(m_run->findCoefficientById(L"CoefShapeGaugeLength")->valueHolder()->toDouble(), uses ? attached : 50.0)
            << uses;
        // The attached length goes into the run's copy only. If it were written into the step, a
        // later run without the extensometer would start from the wrong length.
        EXPECT_EQ(m_sample->findCoefficient(L"CoefShapeGaugeLength")->valueHolder()->toDouble(), 50.0)
            << "the step keeps its own";
    }
}

TEST_F(KvTestRunResultsTest, TheResultsAskTheCurrentTest) {
    const KvCoefficientPtr speed = Holding<KvShapeWidthCoefficient>(L"12.5");
    // The helper also appends this step to the ordinary steps, at index 4. The ask step keeps
    // index 2, so the checks further down are not disturbed.
    gKvTestPtr->templateSteps().push_back(step(L"KvPreTestStep"));
    EXPECT_EQ(m_queries.templateParameterText(L"CoefShapeWidth"), std::nullopt) << "one template step";
    auto second = SmartCountedPtr<ResultsStep>(new ResultsStep(L"KvPullToLoadStep"));
    second->inputCoefficients().push_back(speed);
    gKvTestPtr->templateSteps().push_back(second);
    // The coefficient sits in the second template step; with the first step alone the same
    // question had no answer.
    EXPECT_EQ(m_queries.templateParameterText(L"CoefShapeWidth"), L"12.5");
    EXPECT_EQ(m_queries.templateParameterText(L"CoefSpeed"), std::nullopt);

    // Two coefficients with one id: the query has to answer with the one nearest the end of the
    // list.
    m_run->coefficients().push_back(Holding<KvCommentDiscoveredCoefficient>(L"first"));
    m_run->coefficients().push_back(Holding<KvCommentDiscoveredCoefficient>(L"newest"));
    EXPECT_EQ(m_queries.runCoefficientText(m_run->runId(), L"CoefComment"), L"newest");
    EXPECT_EQ(m_queries.runCoefficientText(m_run->runId(), L"CoefDate"), std::nullopt);
    // A run id that matches nothing gives no text; the query does not fall back to the current
    // run.
    EXPECT_EQ(m_queries.runCoefficientText(ZendalDataGuid(L"no such run"), L"CoefComment"), std::nullopt);

    // A variable holding text has no number to give, so variableValue answers nothing for it while
    // variableText answers A.
    gKvTestPtr->setVariableText(L"Grade", L"A");
    EXPECT_EQ(m_queries.variableValue(L"Var1"), 2.5);
    EXPECT_EQ(m_queries.variableValue(L"Grade"), std::nullopt);
    EXPECT_EQ(m_queries.variableText(L"Grade"), L"A");
    EXPECT_EQ(m_queries.variableText(L"Unknown"), std::nullopt);

    // These indexes count from 0, and one past the end, such as 40, is simply no ask step.
    EXPECT_TRUE(m_queries.isAskStep(2));
    EXPECT_FALSE(m_queries.isAskStep(1));
    EXPECT_FALSE(m_queries.isAskStep(40));
    EXPECT_EQ(m_queries.askStepFieldName(2), L"Colour");
    EXPECT_EQ(m_queries.askStepFieldName(3), std::nullopt);

    // The points lie on y = 2x + 1, so an exact fit gives a slope of 2.
    const float x[] = {0, 1, 2, 3};
    const float y[] = {1, 3, 5, 7};
    double slope = 0, meanX = 0, meanY = 0;
    ASSERT_TRUE(m_queries.fitLineSlope(4, x, y, slope, meanX, meanY));
    EXPECT_NEAR(slope, 2.0, 1e-9);

    // The queries look up the current test at each call, so they must cope with there being none.
    gKvTestPtr.reset();
    EXPECT_EQ(m_queries.variableValue(L"Var1"), std::nullopt) << "no test";
    EXPECT_FALSE(m_queries.isAskStep(2));
}

TEST_F(KvTestRunResultsTest, TheLoaderQueueGivesUpATakenRun) {
    const KvRunPtr first = MakeCounted<KvRun>(), second = MakeCounted<KvRun>(), third = MakeCounted<KvRun>();
    std::vector<KvRunPtr>& queue = RunLoadQueue();
    // The second run is queued twice, so that removing one entry can be told from removing every
    // entry of that run.
    queue = {first, second, third, second};
    RunLoaderQueueRemove(second.get());
    EXPECT_EQ(queue, (std::vector<KvRunPtr>{first, third, second})) << "only the first entry goes";
    RunLoaderQueueRemove(m_run.get());
    EXPECT_EQ(queue.size(), 3u) << "a run not queued changes nothing";
    RunLoaderQueueRemove(second.get());
    RunLoaderQueueRemove(first.get());
    EXPECT_EQ(queue, std::vector<KvRunPtr>{third});
    // Only the local pointer may still count: an entry or a copy left behind would keep the run
    // alive.
    EXPECT_EQ(second.useCount(), 1) << "the queue lets go of it";
    // The queue is shared beyond this case, so it is left empty for whoever uses it next.
    queue.clear();
}

namespace {

// What is written, kept as text: the stored form of runs and results, compared many times over.
class WrittenText : public NimbralOSFileForWriting {
public:
    // Each byte becomes one wide character, so that binary and text output can share one string
    // for comparison.
    bool writeBytes(const void* data, int count) override {
        const auto* const bytes = static_cast<const unsigned char*>(data);
        text.append(bytes, bytes + count);
        return true;
    }
    // The escaped forms are stored as they come, because the text is only compared with text
    // written the same way and is not parsed again.
    void writeWideEscaped(const std::wstring& wide) override { text += wide; }
    void writeWide(const std::wstring& wide) override { text += wide; }
    void writeWideLineEnd() override { text += L'\n'; }
    void writeNarrowEscaped(const std::string& narrow) override { text.append(narrow.begin(), narrow.end()); }
    void writeNarrow(const std::string& narrow) override { text.append(narrow.begin(), narrow.end()); }
    void writeNarrowLineEnd() override { text += L'\n'; }
    bool isGood() const override { return true; }
    std::wstring text;
};

// One test as a formula's decision sees it, made from a seed: a pre-test step, maybe a sample step, ask
// steps and a data step of results of several kinds, some with limits; its running run holds samples.
struct GeneratedStand {
    KvTestPtr test = KvTestPtr(new KvTest);
    KvRunPtr run = MakeCounted<KvRun>();
    SmartCountedPtr<ResultsStep> data;
    // Both the make-up of the stand and the later changes draw from this generator. Two stands of
    // one seed stay equal only while they get the same changes in the same order, so a draw made
    // on one alone puts them out of step.
    std::mt19937 random;

    // Two stands that are to be compared need the same seed and also the same run id, as the run
    // is compared in its stored form. The constructor leaves gKvTestPtr alone, so the caller has
    // to make the test current before computing.
    GeneratedStand(unsigned seed, const ZendalDataGuid& runId) : random(seed) {
        const auto add = [&](const wchar_t* type) {
            auto made = SmartCountedPtr<ResultsStep>(new ResultsStep(type));
            test->steps().push_back(made);
            return made;
        };
        add(L"KvPreTestStep")->inputCoefficients() = {Holding<KvMaterialBatchCoefficient>(L"B7"),
                                                      Holding<KvRunNoCoefficient>(L"7"),
                                                      Holding<KvCommentDiscoveredCoefficient>(L"note")};
        if (random() % 2 == 0) {
            const auto sample = add(L"KvSampleStep");
            sample->inputCoefficients() = {Holding<KvShapeGaugeLengthCoefficient>(L"50"),
                                           Holding<KvCrossSectionalAreaCoefficient>(L"3")};
            sample->area = 12.5;
        }
        for (unsigned ask = random() % 3; ask > 0; --ask)
            add(L"KvAskStep")->inputCoefficients() = {
                // The count runs down: two ask steps are made for Grade and then Colour, a single
                // one for Colour, and with a draw of 0 there is none.
                Holding<KvFieldNameCoefficient>(ask == 1 ? L"Colour" : L"Grade")};
        data = add(L"KvDataStep");
        // Gives three to eight results at the start.
        for (int result = 3 + static_cast<int>(random() % 6); result > 0; --result)
            addResult();
        test->setVariableValue(L"Var1", 2.5);
        run->setRunId(runId);
        run->samples() = Marked({1, 1, 2});
        test->runs().push_back(run);
        test->setCurrentRun(run);
    }

    // A result of a kind the seed picks; a cycle count sometimes with limits it may miss.
    void addResult() {
        // The number is the size of the list before the new result joins it, so the third result
        // can be labelled "Cycles 2" or "Var2". After a removal a number can come up again, which
        // gives two results one label.
        const std::wstring n = std::to_wstring(data->results.size());
        switch (random() % 5) {
        case 0:
            // Var1 is the only such variable the constructor sets, so a name like Var4 makes a
            // calculated result that has no variable behind it.
            data->results.push_back(
                KvCoefficientPtr(new KvCalcDiscoveredCoefficient(random() % 2 ? L"Var1" : L"Var" + n)));
            break;
        case 1:
            data->results.push_back(
                Holding<KvAnswerDiscoveredCoefficient>(L"", random() % 2 ? L"Colour" : L"Grade"));
            break;
        case 2:
            data->results.push_back(MakeCounted<KvPassFailCoefficient>());
            break;
        // Takes the draws 3 and 4, so cycle counts come up twice as often as each other kind.
        default: {
            const KvCoefficientPtr cycles =
                Holding<KvNumberOfCyclesDiscoveredCoefficient>(L"", L"Cycles " + n);
            if (random() % 2) {
                cycles->getTolerance(0)->fromWideString(L"2");
                cycles->getTolerance(1)->fromWideString(L"4");
            }
            data->results.push_back(cycles);
        }
        }
    }

    // The failing result taken away, or added at a place the seed picks.
    void toggleFailingResult() {
        // The failing result goes in front of an existing one, at an index below the size, so at
        // least one result always follows it when it fails. The list must not be empty for this
        // draw.
        std::vector<KvCoefficientPtr>& results = data->results;
        const auto failing = std::find_if(results.begin(), results.end(), [](const KvCoefficientPtr& result) {
            return dynamic_cast<const HalfDoneResult*>(result.get()) != nullptr;
        });
        if (failing != results.end())
            results.erase(failing);
        else
            results.insert(results.begin() + static_cast<std::ptrdiff_t>(random() % results.size()),
                           MakeCounted<HalfDoneResult>());
    }

    // Everything a pass leaves that anyone reads: the run as stored, its samples, the data step's results
    // as stored and the statistics flag.
    std::wstring state() const {
        // The counted pointer made next owns the writer; this plain one only serves to read the
        // text back while that owner is in scope.
        auto* const written = new WrittenText;
        const SmartCountedPtr<NimbralOSFileForWriting> file(written);
        run->writeXml(file);
        for (const KvCoefficientPtr& result : data->results)
            result->writeXml(file);
        std::wstring text = written->text;
        // The step and mark of each sample are added so that a pass which leaves a join behind, or
        // drops a sample, is noticed.
        for (const StreamMessagePtr& sample : run->samples())
            text += L" " + std::to_wstring(sample->m_sn) + L"/" + std::to_wstring(sample->m_cc);
        return text + (test->statisticsDirty() ? L" dirty" : L" clean");
    }
};

} // namespace

// A decision's computation brings up to date the copies its previous one kept; it must leave exactly
// what a computation over a run that kept nothing leaves, whatever changed in between.
TEST_F(KvTestRunResultsTest, ADecisionsPassOverKeptCopiesEqualsOneThatKeptNothing) {
    SmartCountedPtr<ZendiTextLanguagePhraseList> german(new ZendiTextLanguagePhraseList(L"de", L"Deutsch"));
    for (const auto& [key, text] : {std::pair{L"TolerancePass", L"Gut"},
                                    {L"ToleranceFail", L"Schlecht"},
                                    {L"RunSuccess", L"Fertig"},
                                    {L"RunFailure", L"Fehler"},
                                    {L"CoefDate", L"Datum"},
                                    {L"CoefUserName", L"Benutzer"},
                                    {L"CoefPassFailCoefficient", L"Gut/Schlecht"},
                                    {L"CoefShapeWidth", L"Breite"}})
        german->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    m_phrases.addLanguageList(german);
    // The same user object is renamed between passes further down, and the next computation must
    // show the new name.
    const ZendalSecurityManager::UserPtr user = m_users.currentUser();

    using Change = void (*)(GeneratedStand&);
    // The changes capture nothing and draw each choice from the stand's own generator. Run on two
    // equal stands, the same change therefore picks the same result in both.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"new samples",
         [](GeneratedStand& stand) {
             for (const StreamMessagePtr& sample : Marked({2, 2, 3, 3}))
                 stand.run->samples().push_back(sample);
         }},
        {"a result added", [](GeneratedStand& stand) { stand.addResult(); }},
        {"a result removed",
         [](GeneratedStand& stand) {
             stand.data->results.erase(
                 stand.data->results.begin() +
                 static_cast<std::ptrdiff_t>(stand.random() % stand.data->results.size()));
         }},
        {"a result renamed",
         [](GeneratedStand& stand) {
             stand.data->results[stand.random() % stand.data->results.size()]->setLabel(L"Renamed");
         }},
        // The new label is as long as the old, so a copy that compared lengths only would keep the old.
        {"a result renamed backwards",
         [](GeneratedStand& stand) {
             const KvCoefficientPtr& result = stand.data->results[stand.random() % stand.data->results.size()];
             const std::wstring label = result->label();
             result->setLabel(std::wstring(label.rbegin(), label.rend()));
         }},
        {"a result named as another",
         [](GeneratedStand& stand) {
             // The label is copied before the push, which may move the list's storage. Afterwards
             // two results share one name, so a lookup by name has to choose between them.
             const std::wstring label = stand.data->results[stand.random() % stand.data->results.size()]->label();
             stand.data->results.push_back(KvCoefficientPtr(new KvCalcDiscoveredCoefficient(label)));
         }},
        // Texts that read as the not-set value without being the not-set mark count as not set too.
        {"a result given a value in the step",
         [](GeneratedStand& stand) {
             const wchar_t* const texts[] = {L"5.5", L"1e12", L"1000000000000"};
             stand.data->results[stand.random() % stand.data->results.size()]->setValueText(
                 texts[stand.random() % std::size(texts)]);
         }},
        // A calculated result keeps a value its copy took from the step; the others compute theirs.
        {"a calculated result given a value in the step",
         [](GeneratedStand& stand) {
             // The draw is made only when a calculated result exists. Both stands hold the same
             // kinds of results, so both draw or neither does.
             std::vector<KvCoefficientPtr> calculated;
             for (const KvCoefficientPtr& result : stand.data->results)
                 if (dynamic_cast<const KvCalcDiscoveredCoefficient*>(result.get()))
                     calculated.push_back(result);
             if (!calculated.empty())
                 calculated[stand.random() % calculated.size()]->setValueText(L"5.5");
         }},
        {"a failing result added or taken away", [](GeneratedStand& stand) { stand.toggleFailingResult(); }},
        // A result taken over another step: its step scope says so too.
        {"a result moved to another step",
         [](GeneratedStand& stand) {
             stand.data->results[stand.random() % stand.data->results.size()]->setStepNo(
                 1 + static_cast<std::int32_t>(stand.random() % 3));
         }},
        {"a result edited",
         [](GeneratedStand& stand) {
             const KvCoefficientPtr& result =
                 stand.data->results[stand.random() % stand.data->results.size()];
             result->setRevisionNo(result->getRevisionNo() + 1);
             // A result may have no limit field, in which case only its revision changes.
             if (const CoefficientFieldPtr low = result->getTolerance(0))
                 low->fromWideString(L"5");
         }},
        // Values written as number texts: one that ends on a tie, negative zero, and the not-set value,
        // whose text is not the not-set mark itself but reads as it.
        {"a variable set",
         [](GeneratedStand& stand) {
             // 0.0001220703125 is 1/8192, which a double holds exactly, so shortening its text by
             // the last 5 meets a true half and the direction of rounding shows.
             const double values[] = {9.0, 0.0001220703125, -0.0, 1e12, -2.5e-7};
             stand.test->setVariableValue(L"Var1", values[stand.random() % std::size(values)]);
         }},
        // The verdict is no column of the data step and is dropped from the run, unless a variable takes
        // its name in the language of the moment.
        {"a variable named as the verdict",
         [](GeneratedStand& stand) { stand.test->setVariableValue(L"Pass/Fail", 1.0); }},
        {"a failed run",
         [](GeneratedStand& stand) { stand.run->setError(true, L"", L"", L"stopped", __FILE__, __LINE__); }},
        {"a steady pass", [](GeneratedStand&) {}},
    };
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const ZendalDataGuid runId(L"RUN-" + std::to_wstring(seed));
        // The kept stand may reuse copies from pass to pass, while the plain one is emptied after
        // each pass and serves as the model.
        GeneratedStand kept(seed, runId), plain(seed, runId);
        // A generator apart from those of the stands, so that choosing a change does not use up
        // their draws.
        std::mt19937 order(seed);
        // Addresses only, to be compared and not followed, since the objects behind them may be
        // gone by the next pass.
        std::vector<const KvCoefficient*> previous;
        for (int pass = 0; pass < 10; ++pass) {
            std::string what = "the first pass";
            if (pass > 0) {
                const auto& [name, change] = changes[order() % changes.size()];
                what = name;
                change(kept);
                change(plain);
                // Changes that live outside the tests: the language, the user, an answer, the clock.
                switch (order() % 6) {
                // The draw runs from 0 to 5 and two of these values match nothing, so some passes
                // change only the stands. These changes are made once, as both stands see the same
                // language, user, answers and clock.
                case 0:
                    m_phrases.setCurrentLanguage(m_phrases.currentLanguage() == L"de" ? L"en" : L"de");
                    what += ", the language changed";
                    break;
                case 1:
                    user->setFieldText(ZendalDataGuid(L"UserDisplayName"), L"User " + std::to_wstring(pass));
                    what += ", the user renamed";
                    break;
                case 2:
                    SetAskAnswer(L"Grade", std::to_wstring(pass));
                    what += ", an answer given";
                    break;
                case 3:
                    m_clock.at += 61;
                    what += ", the clock moved";
                    break;
                }
            }
            const std::string context =
                "seed " + std::to_string(seed) + ", pass " + std::to_string(pass) + ": " + what;
            // Cleared on both stands after the change, so that the flag in state() tells what this
            // computation did.
            kept.test->setStatisticsDirty(false);
            plain.test->setStatisticsDirty(false);

            // A failing result stops both computations at the same place.
            const auto compute = [](GeneratedStand& stand) {
                // Results look things up through the current test, so each stand has to be made
                // current before it computes.
                gKvTestPtr = stand.test;
                try {
                    // The true keeps the samples, so that passes differ by the chosen change and
                    // not by joins left in the list.
                    stand.test->computeRunResults({}, true);
                } catch (const std::runtime_error& failed) {
                    return std::string(failed.what());
                }
                return std::string();
            };
            const std::string plainFailure = compute(plain);
            const std::wstring expected = plain.state();
            // Clearing the list directly is meant to leave nothing to reuse, whereas the kept
            // stand goes through clearCurrentRunCoefficients at the end of the pass. The state has
            // to be read before this line.
            plain.run->coefficients().clear();

            // These checks stop the case at once, because later passes would build on stands that
            // already differ.
            ASSERT_EQ(compute(kept), plainFailure) << context;
            ASSERT_EQ(kept.state(), expected) << context;
            std::vector<const KvCoefficient*> held;
            // The const access reads the list without asking the run for one that can be changed.
            for (const KvCoefficientPtr& coefficient : std::as_const(*kept.run).coefficients())
                held.push_back(coefficient.get());
            // The first pass has nothing earlier to take up. After that a single shared address is
            // enough, as a change may have added or removed results.
            if (pass > 0)
                EXPECT_TRUE(std::any_of(held.begin(), held.end(),
                                        [&](const KvCoefficient* coefficient) {
                                            return std::find(previous.begin(), previous.end(), coefficient) !=
                                                   previous.end();
                                        }))
                    << context << ": the kept copies themselves are brought up to date";
            previous = held;
            // Comes after the state and the addresses are taken, as it empties the run. The copies
            // it puts by are what the next pass should find again.
            kept.test->clearCurrentRunCoefficients();
        }
    }
    m_phrases.setCurrentLanguage(L"en");
}

namespace {

// A result computed from the one its scope names, as the run holds it when this computes.
class AnchoredResult : public KvCoefficient {
public:
    explicit AnchoredResult(std::wstring anchor) : m_anchor(std::move(anchor)) {
        setValueHolder(MakeCounted<CoefficientField>(L"CoefAnchored", L"", 1));
        setLabel(L"Anchored");
    }
    // Hands the anchor on, as the run's copy has to look up the same name as the definition.
    KvCoefficient* clone() const override { return new AnchoredResult(m_anchor); }
    // Says that it can be computed apart from the other results, though it does read one of them.
    // The anchor it names is how a partial solve can learn that this other result is needed too.
    bool computesAlone() const override { return true; }
    std::int32_t anchorReferenceCount() override { return 1; }
    // There is one reference, so the index is not looked at.
    std::wstring anchorReferenceName(std::int32_t) override { return m_anchor; }
    void computeResult(const ZendalDataGuid&, const CoefficientSampleList&) override { take(); }
    void computeWithoutSamples(const ZendalDataGuid&) override { take(); }

private:
    void take() {
        // Looks only at what the current run holds at this moment, so the text depends on the
        // order of computation: an anchor holding 2.5 gives "of 2.5", and one that is not in the
        // run gives "none".
        const KvCoefficientPtr found = gKvTestPtr->currentRun()->findCoefficientByName(m_anchor);
        setValueText(found ? L"of " + found->valueHolder()->toWideString() : L"none");
    }
    std::wstring m_anchor;
};

// What a solve reads of the run under each name: the coefficient the name finds, as stored, and whether
// it passes its limits.
std::wstring ReadUnder(const std::vector<std::wstring>& names, const KvRun& run) {
    auto* const written = new WrittenText;
    const SmartCountedPtr<NimbralOSFileForWriting> file(written);
    for (const std::wstring& name : names) {
        // The name is written before the lookup, so a name that finds nothing still leaves its
        // mark and a missing coefficient shows as a difference.
        written->text += L"[" + name + L"] ";
        if (const KvCoefficientPtr found = run.findCoefficientByName(name)) {
            found->writeXml(file);
            // The outcome of the limits is added on its own, next to the stored form of the
            // coefficient.
            written->text += found->getPassTolerances() ? L" passes" : L" fails";
        }
    }
    return written->text;
}

} // namespace

// A solve over the run computes only what its names can read: it must read there what a computation of
// all the results gives, and no later computation may tell that it happened.
TEST_F(KvTestRunResultsTest, ASolveReadsWhatAComputationOfAllTheResultsGives) {
    using Change = void (*)(GeneratedStand&);
    // As in the case above, the changes capture nothing and draw from the stand, so the same one
    // can be put to both stands with equal effect.
    const Change changes[] = {
        [](GeneratedStand& stand) {
            for (const StreamMessagePtr& sample : Marked({2, 2, 3}))
                stand.run->samples().push_back(sample);
        },
        [](GeneratedStand& stand) { stand.addResult(); },
        [](GeneratedStand& stand) {
            stand.test->setVariableValue(L"Var1", static_cast<double>(stand.random() % 7));
        },
        [](GeneratedStand& stand) {
            stand.data->results[stand.random() % stand.data->results.size()]->setLabel(L"Renamed");
        },
        [](GeneratedStand& stand) {
            const KvCoefficientPtr& result = stand.data->results[stand.random() % stand.data->results.size()];
            result->setRevisionNo(result->getRevisionNo() + 1);
            if (const CoefficientFieldPtr low = result->getTolerance(0))
                low->fromWideString(L"5");
        },
        // The verdict stays in the run when a variable has its name.
        [](GeneratedStand& stand) { stand.test->setVariableValue(L"Pass/Fail", 1.0); },
        // One that fails is computed whether read or not.
        [](GeneratedStand& stand) { stand.toggleFailingResult(); },
        [](GeneratedStand&) {},
    };
    // Besides the results' own labels: a variable, an answer, the verdict by its phrase, a record value
    // and a name nothing has.
    const std::vector<std::wstring> others = {L"Var1", L"Colour", L"Pass/Fail", L"CoefRunNo", L"Nothing"};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        const ZendalDataGuid runId(L"RUN-" + std::to_wstring(seed));
        GeneratedStand partial(seed, runId), whole(seed, runId);
        std::mt19937 order(seed);
        for (GeneratedStand* stand : {&partial, &whole}) {
            std::vector<KvCoefficientPtr>& results = stand->data->results;
            // Half the stands have only results that compute alone, which a solve may leave out.
            if (seed % 2 == 1) {
                // Odd seeds keep only the results that compute alone; even seeds keep the mixture,
                // in which some results may need the others.
                std::erase_if(results, [](const KvCoefficientPtr& result) { return !result->computesAlone(); });
                // The draws below divide by the number of results, so the list must not be left
                // empty.
                if (results.empty())
                    results.push_back(KvCoefficientPtr(new KvCalcDiscoveredCoefficient(L"Var1")));
            }
            // Anchored on a result before it, on one after it, or on one it reads under another name.
            const std::size_t at = seed % 3 == 0 ? 0 : results.size();
            // Seeds 4 and 8 name Var1 in capitals, and the others take the label at index seed %
            // size: seed 5 with three results takes index 2. Seeds 3 and 6 put the new result in
            // front, so its anchor is computed after it. The label is taken before the insertion
            // moves the indexes.
            const std::wstring anchor = seed % 4 == 0 ? L"VAR1" : results[seed % results.size()]->label();
            results.insert(results.begin() + static_cast<std::ptrdiff_t>(at), KvCoefficientPtr(new AnchoredResult(anchor)));
        }
        for (int pass = 0; pass < 12; ++pass) {
            if (pass > 0) {
                // One choice from the shared order, applied to both stands, keeps them equal up to
                // the way they are solved.
                const Change change = changes[order() % std::size(changes)];
                change(partial);
                change(whole);
            }
            std::vector<std::wstring> names;
            // One to three names for each solve, and the same name may come twice. About a third
            // come from the fixed list and the rest are labels that the results have at this
            // moment.
            for (unsigned n = 1 + order() % 3; n > 0; --n) {
                const std::vector<KvCoefficientPtr>& results = partial.data->results;
                names.push_back(order() % 3 == 0 ? others[order() % others.size()]
                                                 : results[order() % results.size()]->label());
            }
            std::string context = "seed " + std::to_string(seed) + ", pass " + std::to_string(pass) + ":";
            for (const std::wstring& name : names)
                context += " " + std::string(name.begin(), name.end());

            // What is read, or the failure; now and then over a run the data step has filled.
            const bool filled = pass % 4 == 1;
            // Runs one stand through a whole round: makes it current, fills it if the pass asks
            // for that, solves, reads the names and clears the run. Both ways of solving share
            // every step but the solve itself.
            const auto solve = [&names, filled](GeneratedStand& stand, bool all) {
                gKvTestPtr = stand.test;
                std::wstring read;
                try {
                    // Here the false lets the joins stay in the sample list, so the solve that
                    // follows starts from a tidied run with coefficients in it. A failing result
                    // may stop this filling; what it left behind is then the starting point.
                    if (filled)
                        stand.test->computeRunResults({}, false);
                } catch (const std::runtime_error&) {
                }
                // Cleared after the filling, or the flag set by that computation would hide what
                // the solve does to it.
                stand.test->setStatisticsDirty(false);
                try {
                    if (all)
                        stand.test->computeRunResults({}, true);
                    else
                        stand.test->computeRunResultsRead(names);
                    // Inside the try, so a solve that fails is recorded as "failed" alone and not
                    // with values from a run that is half filled.
                    read = ReadUnder(names, *stand.run);
                } catch (const std::runtime_error& failed) {
                    read = L"failed";
                }
                read += stand.test->statisticsDirty() ? L" dirty" : L" clean";
                stand.test->clearCurrentRunCoefficients();
                return read;
            };
            // The full computation goes first and gives the text to match. Its stand also reuses
            // kept copies, which the earlier case has compared with computing from nothing.
            const std::wstring expected = solve(whole, true);
            ASSERT_EQ(solve(partial, false), expected) << context;

            // The data step's computation, after solves that computed less.
            if (pass % 3 == 2) {
                // In passes 2, 5, 8 and 11 both stands compute everything. Copies the partial
                // solves left outdated, or never made, must not show in the run, in the
                // definitions or in the statistics flag.
                for (GeneratedStand* stand : {&whole, &partial}) {
                    gKvTestPtr = stand->test;
                    try {
                        stand->test->computeRunResults({}, true);
                    } catch (const std::runtime_error&) {
                    }
                }
                ASSERT_EQ(partial.state(), whole.state()) << context;
                // Both are cleared only after the comparison, so that the next pass again starts
                // from an emptied run and kept copies.
                partial.test->clearCurrentRunCoefficients();
                whole.test->clearCurrentRunCoefficients();
            }
        }
    }
}

// The verdict is drawn over every result: a solve that reads it has them all computed.
TEST_F(KvTestRunResultsTest, ASolveThatReadsTheVerdictHasEveryResultComputed) {
    const KvCoefficientPtr cycles = Holding<KvNumberOfCyclesDiscoveredCoefficient>(L"", L"Cycles");
    cycles->getTolerance(0)->fromWideString(L"5");
    cycles->getTolerance(1)->fromWideString(L"9");
    m_data->results = {KvCoefficientPtr(new KvCalcDiscoveredCoefficient(L"Var1")), cycles};
    // Kept in the run by a variable of its name.
    gKvTestPtr->setVariableValue(L"Pass/Fail", 1.0);
    // No step has more than two samples even with a join, which is under the lower limit of 5. The
    // verdict can only read Fail if Cycles was computed, though no name given to the solve asks
    // for it.
    m_run->samples() = Marked({1, 1, 2});
    gKvTestPtr->computeRunResultsRead({L"Var1", L"Pass/Fail"});
    const KvCoefficientPtr verdict = m_run->findCoefficientByName(L"Pass/Fail");
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->valueHolder()->toWideString(), L"Fail");
    EXPECT_TRUE(m_run->findCoefficientByName(L"Cycles"));
}

// Results left out count as computed for the statistics, as when they are.
TEST_F(KvTestRunResultsTest, ASolveThatReadsNoResultMarksTheStatisticsAsAComputationDoes) {
    m_data->results = {KvCoefficientPtr(new KvCalcDiscoveredCoefficient(L"Var1"))};
    // Setting up the test may have set the flag, so it is cleared to make sure that the solve
    // itself sets it.
    gKvTestPtr->setStatisticsDirty(false);
    gKvTestPtr->computeRunResultsRead({L"Nothing"});
    // Shows that Var1 really was left out; without this the check of the flag would also pass for
    // a full computation.
    EXPECT_FALSE(m_run->findCoefficientByName(L"Var1"));
    EXPECT_TRUE(gKvTestPtr->statisticsDirty());
}

// Two tests solving in turn each find their own kept copies.
TEST_F(KvTestRunResultsTest, EachTestKeepsTheCopiesOfItsOwnSolves) {
    // Different seeds and run ids give two unlike tests, so copies held for one would not fit the
    // other.
    GeneratedStand first(1, ZendalDataGuid(L"RUN-A")), second(2, ZendalDataGuid(L"RUN-B"));
    // Only a copy that the keep alone holds is taken up: what was held is told by its place alone.
    const auto solve = [](GeneratedStand& stand) {
        gKvTestPtr = stand.test;
        stand.test->computeRunResults({}, true);
        // The addresses are noted before the clearing and compared only after all three solves.
        std::vector<const KvCoefficient*> held;
        for (const KvCoefficientPtr& coefficient : std::as_const(*stand.run).coefficients())
            held.push_back(coefficient.get());
        stand.test->clearCurrentRunCoefficients();
        return held;
    };
    const std::vector<const KvCoefficient*> before = solve(first);
    // The solve in between is there to push out the first test's copies, should the two tests
    // share one place for them.
    solve(second);
    const std::vector<const KvCoefficient*> after = solve(first);
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const KvCoefficient* coefficient) {
        return std::find(before.begin(), before.end(), coefficient) != before.end();
    }));
}

namespace {

// The label as its UTF-16 form compares, written out plainly.
std::wstring Utf16Compared(std::wstring label) {
    // Each wchar_t is taken as a whole character. The cast makes a negative unit count as one
    // above the range, so it is replaced as well. As an example, D800 followed by x compares equal
    // to FFFD followed by x.
    for (wchar_t& unit : label)
        if (static_cast<std::uint32_t>(unit) > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF))
            unit = 0xFFFD;
    return label;
}

// What pruning keeps, plainly: the labels of what the definitions' names find and the variables' names
// make a set; a result stays when its compared label is in it.
std::vector<KvCoefficientPtr> PlainlyPruned(const KvRunPtr& run, const std::vector<KvCoefficientPtr>& defined,
                                            const std::vector<std::wstring>& variables) {
    // Built before anything is removed, so names are looked up in the run as it stands before
    // pruning.
    RunCoefficientsByName names(*run);
    std::set<std::wstring> kept;
    for (const KvCoefficientPtr& definition : defined)
        if (const KvCoefficientPtr own = names.find(definition->label()))
            kept.insert(Utf16Compared(own->label()));
    // Variable names go in as they are, without a lookup, so a variable keeps only results whose
    // compared label equals its name.
    for (const std::wstring& name : variables)
        kept.insert(Utf16Compared(name));
    std::vector<KvCoefficientPtr> remaining;
    // Coefficients that are not run-derived, or that belong to the run's record, stay whatever
    // their label is. The rest depend on the set, and those that stay keep their order.
    for (const KvCoefficientPtr& coefficient : std::as_const(*run).coefficients())
        if (!coefficient->isRunDerived() || coefficient->belongsToRunRecord() ||
            kept.contains(Utf16Compared(coefficient->label())))
            remaining.push_back(coefficient);
    return remaining;
}

} // namespace

// Labels that name the same thing several ways: twice the same, a built-in id and its phrase, units with
// no UTF-16 form and the replacement character they compare as.
TEST_F(KvTestRunResultsTest, PruningKeepsWhatItsNamesAndLabelsKeep) {
    const std::vector<std::wstring> labels = {L"Cycles",
                                              L"Var1",
                                              L"CoefRunNo",
                                              L"Run No",
                                              L"\xD800"
                                              L"x",
                                              L"\xFFFD"
                                              L"x",
                                              L"Colour",
                                              L"Text Not Found",
                                              L""};
    // A fixed seed gives the same rounds each time, so a round number in a failure message can be
    // found again.
    std::mt19937 random(7);
    // Coefficients, definitions and variables all draw from this short list, so their names often
    // meet. An empty pick does not clear a label: Holding then leaves the one the class gives.
    const auto label = [&] { return labels[random() % labels.size()]; };
    for (int round = 0; round < 200; ++round) {
        const KvRunPtr run = MakeCounted<KvRun>();
        // Zero to nine draws, so empty runs are tried as well. A draw of the repeating kind adds
        // nothing while the list is still empty.
        for (int n = static_cast<int>(random() % 10); n > 0; --n) {
            switch (random() % 5) {
            case 0:
                run->coefficients().push_back(Holding<KvUserNameDiscovered>(L"Ann", label()));
                break;
            case 4:
                // One coefficient at two places of the list.
                if (!run->coefficients().empty())
                    run->coefficients().push_back(run->coefficients()[random() % run->coefficients().size()]);
                break;
            case 1:
                run->coefficients().push_back(Holding<KvShapeWidthCoefficient>(L"10", label()));
                break;
            case 2:
                run->coefficients().push_back(Holding<KvPassFailCoefficient>(L"Pass", label()));
                break;
            default:
                run->coefficients().push_back(Holding<KvNumberOfCyclesDiscoveredCoefficient>(L"3", label()));
            }
        }
        std::vector<KvCoefficientPtr> defined;
        // Definitions and variables may both come out empty, and then only coefficients kept for
        // their own sake remain.
        for (int n = static_cast<int>(random() % 5); n > 0; --n)
            defined.push_back(Holding<KvNumberOfCyclesDiscoveredCoefficient>(L"", label()));
        std::vector<std::wstring> variables;
        for (int n = static_cast<int>(random() % 3); n > 0; --n)
            variables.push_back(label());
        // Worked out before the pruning, which changes the same run.
        const std::vector<KvCoefficientPtr> expected = PlainlyPruned(run, defined, variables);
        run->pruneCoefficients(defined, variables);
        // Compares pointers in order, so it also notices a changed order, a copy put in place of
        // the original, or one of two entries of the same coefficient being dropped.
        ASSERT_EQ(std::as_const(*run).coefficients(), expected) << "round " << round;
    }
}
