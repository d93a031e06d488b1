/*
 * Tests KvTest itself: run bookkeeping, hidden coefficient groups, variables, the actions queued
 * after a stop, and the queries through which other code asks about the current test. Some cases
 * use a local KvTest, while those about the "current" test must fill gKvTestPtr, since
 * IsCurrentTestRunning and CurrentTestQueries look there. The deferred actions and the mass scale
 * are shared by the whole process, so the fixture clears them after each case.
 */
#include "CurrentTestQueries.h"
#include "DeferredTestActions.h"
#include "EngineTestSupport.h"
#include "HardwareManager.h"
#include "KvTest.h"
#include "StepListHost.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KvTestTest : public RunFileTest {
protected:
    // Undoes what cases leave in shared places, before the base class takes down its own part.
    void TearDown() override {
        DeferredTestActions::clear();
        gKvTestPtr.reset();
        ResetMassScale();
        RunFileTest::TearDown();
    }
};

// Counts its print calls, so that a case can tell in which frame the printing happened.
class PrintingPostTestStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvPostTestStep"; }
    void printAfterRun() override { ++printed; }
    int printed = 0;
};

// Stands in for the step list's host and counts the two calls expected from the refresh.
class CountingHost : public StepListHost {
public:
    void refreshDesktopParts() override { ++refreshed; }
    void selectCurrentBatchRuns() override { ++batchSelected; }
    int refreshed = 0;
    int batchSelected = 0;
};

TEST_F(KvTestTest, EmptyTestAndShownRunBounds) {
    KvTest test;
    EXPECT_EQ(test.rowCount(), 0);
    EXPECT_TRUE(test.allStepsValid());
    EXPECT_FALSE(test.hasHiddenCoefficientGroup()) << "no data step";
    EXPECT_FALSE(IsCurrentTestRunning());

    const KvRunPtr first = makeRun();
    const KvRunPtr second = makeRun();
    test.runs() = {first, second};
    // The second list holds each shown run's index in runs(). Shown position 0 therefore maps to
    // run index 1, and positions outside the list give -1.
    test.setShownRuns({second}, {1});
    for (const auto& [k, index] : std::vector<std::pair<int, int>>{{-1, -1}, {0, 1}, {1, -1}, {7, -1}})
        EXPECT_EQ(test.shownRunIndex(k), index) << "at " << k;
    // Two runs with one index do not match in length, which must be refused. The next call throws
    // because this test has no current run.
    EXPECT_THROW(test.setShownRuns({first, second}, {0}), BaseException);
    EXPECT_THROW(test.clearCurrentRunCoefficients(), BaseException);

    // The local test above was never the current one; from here on the answer comes from the
    // global test.
    gKvTestPtr = KvTestPtr(new KvTest);
    EXPECT_FALSE(IsCurrentTestRunning());
    gKvTestPtr->setRunning(true);
    EXPECT_TRUE(IsCurrentTestRunning());
}

TEST_F(KvTestTest, HiddenGroupIsOneWhoseMembersAreShownNowhere) {
    struct DataStep : KvTestStep {
        std::wstring className() const override { return L"KvDataStep"; }
        std::vector<KvCoefficientPtr>* dataCoefficients() override { return &results; }
        std::vector<KvCoefficientPtr> results;
    };
    // Starts with the four display modes off, so a member is visible only when results display is
    // switched on afterwards.
    const auto member = [](const wchar_t* group, bool shown) {
        const KvCoefficientPtr coefficient(new KvCoefficient);
        coefficient->setGroupId(group);
        coefficient->setDisplayModes(L"No", L"No", L"No", L"No");
        if (shown)
            coefficient->setDisplayInResults(true);
        return coefficient;
    };
    KvTest test;
    // The step list owns the step. The raw pointer is kept to reach results and is valid while the
    // step stays in the list.
    auto* const dataStep = new DataStep;
    test.steps().push_back(KvTestStepPtr(dataStep));
    // Nothing counts as hidden yet: the first member has no group, and group A has one visible
    // member among its two. Group B, added next, has none visible.
    dataStep->results = {member(L"", false), member(L"A", false), member(L"A", true)};
    EXPECT_FALSE(test.hasHiddenCoefficientGroup());
    dataStep->results.push_back(member(L"B", false));
    EXPECT_TRUE(test.hasHiddenCoefficientGroup());
}

TEST_F(KvTestTest, VariablesByTrimmedNameAndTheMassScaleOnlyWhenNew) {
    // Sends a mass of 1.0 through the shared hardware manager, which scales the sample in place,
    // so the result is the scale itself.
    const auto shownMass = [] {
        StreamMessage sample;
        sample.m_e2 = 1.0f;
        HardwareManager::instance().showMass(sample);
        return sample.m_e2;
    };
    KvTest test;
    test.setVariableValue(L" MassPreS\t", 2.0);
    EXPECT_FLOAT_EQ(shownMass(), 2.0f);
    // The variable already exists, so its value becomes 3.0 while the scale stays at 2.0.
    test.setVariableValue(L"MassPreS", 3.0);
    EXPECT_FLOAT_EQ(shownMass(), 2.0f);
    test.setVariableText(L"Batch", L"L-7");
    // Setting the text keeps the number: MassPreS ends up with 3.0 and "raw", while Batch, created
    // from text, has the number 0.0.
    test.setVariableText(L"MassPreS", L"raw");
    EXPECT_EQ(test.variableNameList(), (std::vector<std::wstring>{L"MassPreS", L"Batch"}));
    EXPECT_EQ(test.variableValues(), (std::vector<double>{3.0, 0.0}));
    EXPECT_EQ(test.variableTexts(), (std::vector<std::wstring>{L"raw", L"L-7"}));

    // In a fresh test the name is new again, so the scale shared between tests changes to 4.0.
    KvTest other;
    other.setVariableValue(L"masspres", 4.0);
    EXPECT_FLOAT_EQ(shownMass(), 4.0f) << "the name is matched without regard to case";
}

TEST_F(KvTestTest, AfterAStopTheRefreshRunsOnTheThirdFrameAndThePrintingOnTheSixth) {
    CountingHost host;
    ZendalInstanceSeam<StepListHost>::Scoped useHost(&host);
    gKvTestPtr = KvTestPtr(new KvTest);
    auto* const postTest = new PrintingPostTestStep;
    gKvTestPtr->steps().push_back(KvTestStepPtr(postTest));
    // Both flags are cleared first, so that the refresh can be seen setting them.
    gKvTestPtr->setStatisticsDirty(false);
    gKvTestPtr->setGraphsDirty(false);
    gKvTestPtr->queueStopActions();

    struct Frame {
        int refreshed;
        bool dirty;
        int printed;
    };
    // The state expected after each frame: refresh and dirty flags appear with the third, the
    // printing with the sixth.
    const Frame frames[] = {{0, false, 0}, {0, false, 0}, {1, true, 0}, {1, true, 0}, {1, true, 0}, {1, true, 1}};
    for (std::size_t frame = 0; frame < std::size(frames); ++frame) {
        SCOPED_TRACE(frame + 1);
        // One call stands for one frame and runs one queued action. After six the queue is empty
        // and the call returns false.
        EXPECT_TRUE(DeferredTestActions::runOne());
        EXPECT_EQ(host.refreshed, frames[frame].refreshed);
        EXPECT_EQ(host.batchSelected, frames[frame].refreshed);
        EXPECT_EQ(gKvTestPtr->statisticsDirty(), frames[frame].dirty);
        EXPECT_EQ(gKvTestPtr->graphsDirty(), frames[frame].dirty);
        EXPECT_EQ(postTest->printed, frames[frame].printed);
    }
    EXPECT_FALSE(DeferredTestActions::runOne());
}

TEST(KvRunStatusTest, ClearResetsEveryRequest) {
    KvRunStatus status;
    status.jumpSteps_ = true;
    status.jumpToStep_ = 4;
    status.cycleDuration_ = 2.5;
    status.loopSteps_ = true;
    status.endCycle_ = true;
    status.batchToStep_ = 2;
    status.skipToEnd_ = true;
    status.clear();
    // Compares with a fresh status, so a field is really tested only if it was set to something
    // other than its starting value above.
    EXPECT_EQ(status, KvRunStatus());
}

} // namespace

namespace {

TEST_F(KvTestTest, CurrentTestAnswersTheLowerFolders) {
    CurrentTestQueries queries;
    EXPECT_FALSE(queries.hasCurrentTest());
    const ZendalDataGuid storedId(L"{00000000-0000-0000-0000-000000000003}");
    const ZendalDataGuid otherId(L"{00000000-0000-0000-0000-000000000004}");
    // Asking for a run must be harmless even before a current test exists.
    EXPECT_FALSE(queries.hasRun(storedId));
    gKvTestPtr = KvTestPtr(new KvTest);
    gKvTestPtr->steps().push_back(KvTestStepPtr(new PrintingPostTestStep));
    EXPECT_TRUE(queries.hasCurrentTest());
    EXPECT_EQ(queries.stepCount(), 1);
    EXPECT_EQ(queries.dataStepNumber(), 0) << "no data step";
    struct DataStep : KvTestStep {
        std::wstring className() const override { return L"KvDataStep"; }
    };
    gKvTestPtr->steps().push_back(KvTestStepPtr(new DataStep));
    // The answer is the step's own number, so it has to be set by hand here.
    gKvTestPtr->steps().back()->setStepNo(2);
    EXPECT_EQ(queries.dataStepNumber(), 2);
    // Removes the data step again, which leaves the post test step alone for the run queries.
    gKvTestPtr->steps().pop_back();

    const KvRunPtr stored = makeRun();
    stored->coefficients().push_back(CreateCoefficientByClassName(L"KvRunNoCoefficient"));
    stored->setRunNo(3);
    stored->setRunId(storedId);
    const KvRunPtr current = makeRun();
    gKvTestPtr->runs() = {stored};
    gKvTestPtr->rebuildShownRuns();
    EXPECT_FALSE(queries.hasCurrentRun());
    EXPECT_EQ(CurrentTestQueries::findRun(storedId), stored);
    EXPECT_FALSE(queries.hasRun(otherId)) << "no current run to fall back on";
    gKvTestPtr->setCurrentRun(current);
    // An unknown id falls back on the current run once there is one, so a result from findRun does
    // not prove that the id was found.
    EXPECT_EQ(CurrentTestQueries::findRun(otherId), current);
    const auto runNo = queries.findRunCoefficient(storedId, L"CoefRunNo");
    ASSERT_TRUE(runNo);
    EXPECT_EQ(runNo->valueField->toInt(), 3);
    // The current run was given no run number coefficient here, so this id yields nothing.
    EXPECT_FALSE(queries.findRunCoefficient(otherId, L"CoefRunNo"));

    double value = 0.0;
    gKvTestPtr->setVariableValue(L"Count", 5.0);
    gKvTestPtr->setVariableText(L"Name", L"text");
    EXPECT_TRUE(queries.getVariableValue(L"Count", value));
    EXPECT_EQ(value, 5.0);
    // A variable that holds text has no number to give, just like a missing one.
    EXPECT_FALSE(queries.getVariableValue(L"Name", value));
    EXPECT_FALSE(queries.getVariableValue(L"Missing", value));
}

} // namespace
