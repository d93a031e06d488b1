/*
 * Tests how a test object picks the runs it shows, brings their results up to date, copies
 * selected runs as text, counts statistics and toggles the current batch's row. The cases add runs
 * through the base fixture, set flags on them, call an operation of test() and read the outcome
 * from the runs or from the recording m_views and m_workers. Cases about shown runs set visibility
 * first and then call rebuildShownRuns(); an updateRuns() call stands for one frame. The queue of
 * runs to load lives outside the fixture, so it is emptied around each test.
 */
#include "RunListFixture.h"

#include "NamedMutex.h"
#include "RunLoadQueue.h"
#include "SampleMaker.h"
#include "StreamMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KvTestShownRunsTest : public RunListTest {
protected:
    void SetUp() override {
        RunListTest::SetUp();
        // RunLoadQueue() is reached without the fixture, so a run left by an earlier test would
        // spoil the exact comparison of the queue with the stored run.
        RunLoadQueue().clear();
    }
    void TearDown() override {
        // Emptied before the base fixture goes down, so the queue does not keep runs longer than
        // the fixture that added them.
        RunLoadQueue().clear();
        RunListTest::TearDown();
    }
    // Makes a run that is due for recomputing. With samples a frame can recompute it at once;
    // without them a frame has to ask for a load first.
    KvRunPtr staleRun(std::int32_t runNo, bool withSamples) {
        const KvRunPtr run = addRun(runNo);
        if (withSamples)
            run->addSample(MakeSample());
        run->setNeedsResults(true);
        return run;
    }
};

TEST_F(KvTestShownRunsTest, ShownRunsLeaveOutCollapsedAndHiddenRuns) {
    struct Case {
        std::int32_t collapsed;
        std::int32_t visible;
        bool shown;
    };
    // With collapsed 0 the visible flag decides, and 0 means shown. Collapsed 2 hides the run even
    // with visible 0, while 1 and 3 show it even with visible 1.
    const Case cases[] = {{0, 0, true}, {0, 1, false}, {1, 0, true},
                          {1, 1, true}, {2, 0, false}, {3, 1, true}};
    for (const Case& c : cases) {
        const KvRunPtr run = addRun(static_cast<std::int32_t>(test().runs().size()) + 1);
        run->setCollapsed(c.collapsed);
        run->setVisible(c.visible);
    }
    // Both flags start cleared, so finding them set afterwards is the work of rebuildShownRuns().
    test().setGraphsDirty(false);
    test().setStatisticsDirty(false);
    test().rebuildShownRuns();
    std::vector<std::int32_t> indexes;
    for (std::size_t k = 0; k < test().shownRuns().size(); ++k)
        indexes.push_back(test().shownRunIndex(static_cast<std::int32_t>(k)));
    // shownRunIndex() turns a place in the shown list into an index in runs(). Indexes 1 and 4 are
    // left out, so place 1 stands for index 2.
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{0, 2, 3, 5}));
    EXPECT_EQ(test().shownRuns()[1], test().runs()[2]);
    EXPECT_TRUE(test().graphsDirty());
    EXPECT_TRUE(test().statisticsDirty());

    // A run hidden by its batch is not found, unless it is the running current run.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(static_cast<bool>(test().findRunById(test().runs()[i]->runId())), cases[i].shown) << i;
    // Index 4 is the collapsed 2 case. Being the current run is not enough to find it; the test
    // must be running as well.
    const KvRunPtr hidden = test().runs()[4];
    test().setCurrentRun(hidden);
    EXPECT_FALSE(test().findRunById(hidden->runId()));
    test().setRunning(true);
    EXPECT_EQ(test().findRunById(hidden->runId()), hidden);
    EXPECT_FALSE(test().findRunById(ZendalDataGuid(L"GUID-99")));
}

TEST_F(KvTestShownRunsTest, EachFrameRecomputesAtMostOneRun) {
    const KvRunPtr hidden = staleRun(1, true);
    hidden->setVisible(1);
    const KvRunPtr first = staleRun(2, true);
    const KvRunPtr second = staleRun(3, true);
    // Selection gives no priority: the first frame still takes the earlier stale run, and this one
    // waits for the second.
    second->setSelected(1);
    test().rebuildShownRuns();

    test().updateRuns();
    EXPECT_FALSE(first->needsResults());
    EXPECT_TRUE(second->needsResults());
    test().updateRuns();
    EXPECT_FALSE(second->needsResults());
    EXPECT_TRUE(second->needsGraphs()) << "the selected run draws its graphs again";
    EXPECT_TRUE(hidden->needsResults()) << "a hidden run waits";
    EXPECT_EQ(m_views.toolPasses, 0);

    // The tools recompute on the selected run once its graphs are due.
    test().updateRuns();
    EXPECT_EQ(m_views.toolPasses, 1);
    EXPECT_FALSE(second->needsGraphs());
    test().updateRuns();
    EXPECT_EQ(m_views.toolPasses, 1);
}

TEST_F(KvTestShownRunsTest, AStoredRunLoadsTakesOverAndRecomputesOnThreeFrames) {
    const KvRunPtr stored = staleRun(1, false);
    test().rebuildShownRuns();

    test().updateRuns();
    // The first frame only queues the run and asks a worker for it; the samples arrive later.
    EXPECT_EQ(RunLoadQueue(), std::vector<KvRunPtr>{stored});
    EXPECT_FALSE(stored->isLoaded());
    ASSERT_EQ(m_workers.requests().size(), 1u);
    const RunWorkers::Request& request = m_workers.requests()[0];
    EXPECT_EQ(request.kind, RunWorkers::Kind::RunLoader);
    EXPECT_EQ(request.run, stored);
    EXPECT_EQ(request.testName, L"Spring");
    EXPECT_EQ(request.loadDirection, 1);
    // Kind 2 leads and the others follow in rising order without repeating it.
    EXPECT_EQ(request.graphKinds, (std::vector<std::int32_t>{2, 0, 1, 3, 4, 5, 6, 7}));

    test().updateRuns();
    EXPECT_FALSE(stored->hasSamples()) << "nothing delivered yet";
    EXPECT_EQ(m_workers.requests().size(), 1u) << "asked once";
    {
        // Plays the loader's part: samples are delivered under the run lock, and the block ends
        // the hold before the next frame takes them over.
        Vantrel::Platform::NamedMutexHold hold(KvRun::runLock(), 1000);
        ASSERT_TRUE(hold.held());
        stored->loadedSamples().push_back(MakeSample());
    }
    test().updateRuns();
    // Taking the samples over uses up this frame, so the results stay due until the next one.
    EXPECT_TRUE(stored->hasSamples());
    EXPECT_TRUE(stored->needsResults());
    test().updateRuns();
    EXPECT_FALSE(stored->needsResults());
}

TEST_F(KvTestShownRunsTest, TheSelectedRunsGoToTheClipboardCellByCell) {
    addRun(1)->setSelected(1);
    addRun(2);
    addRun(3)->setMultiSelected(1);
    m_views.columns = 3;
    for (std::int32_t row = 0; row < 3; ++row)
        for (std::int32_t column = 0; column < 3; ++column)
            m_views.cells[{row, column}] = {std::wstring(1, L"ABC"[column]) + std::to_wstring(row)};
    m_views.cells[{0, 1}] = {L"B1", L"B2"};
    // A tab follows each text, even the last of a row, and a line break stands between rows but
    // not after the final one. The cell with two texts fills two places, and the unselected row 1
    // is missing.
    EXPECT_EQ(test().selectedRunsText(), L"A0\tB1\tB2\tC0\t\r\nA2\tB2\tC2\t");
}

TEST_F(KvTestShownRunsTest, StatisticsOfTheDataStepAndTheColumnsOnce) {
    const KvCoefficientPtr hidden = Result(L"Width", 2, L"0");
    hidden->setDisplayModes(L"Yes", L"No", L"Yes", L"Yes");
    m_dataStep->results = {Result(L"Peak", 1, L"0"), hidden};
    // Peak and Width appear both in the data step's results and in these columns, yet the
    // statistics hold one entry for each.
    test().dataViewColInfos() = {DataViewColInfo::make(3, L"CoefRunNo", false, false, 100, true, 0, 0, -1),
                                 DataViewColInfo::make(1, L"Peak", true, true, 100, true, 0, 0, -1),
                                 DataViewColInfo::make(1, L"Width", true, true, 100, true, 0, 0, -1)};
    for (std::int32_t runNo = 1; runNo <= 5; ++runNo) {
        const KvRunPtr run = addRun(runNo);
        run->coefficients().push_back(Result(L"Peak", 1, std::to_wstring(runNo)));
        run->coefficients().push_back(Result(L"Width", 2, L"3"));
    }
    test().runs()[1]->setError(true, L"", L"", L"", "", 0);
    // back() is Width, which was added last, so run 3 is out of tolerance while run 2 is in error.
    test().runs()[2]->coefficients().back()->setPassTolerances(false);

    test().setStatisticsDirty(true);
    test().buildStatistics();
    ASSERT_EQ(test().statistics().size(), 2u);
    EXPECT_EQ(test().statistics()[0]->coefficientName, L"Peak");
    // The run in error gives no value: 5 - 1 = 4.
    EXPECT_EQ(test().statistics()[0]->count, 4);
    EXPECT_EQ(test().statistics()[1]->coefficientName, L"Width");
    // Three runs are good, one is out of tolerance and one is in error. The marked pair further
    // down, one good run and the one in error, tells the second counter from the third.
    EXPECT_EQ(test().statisticsCounters(), (KvTest::StatisticsCounters{3, 1, 1, 0}));
    EXPECT_FALSE(test().statisticsDirty());

    // While the operator marks runs only the marked ones count; with none marked, all.
    m_views.markers = true;
    test().runs()[1]->setSelected(1);
    test().runs()[3]->setMultiSelected(1);
    test().buildStatistics();
    EXPECT_EQ(test().statisticsCounters(), (KvTest::StatisticsCounters{3, 1, 1, 0})) << "not dirty: kept";
    test().setStatisticsDirty(true);
    test().buildStatistics();
    EXPECT_EQ(test().statisticsCounters(), (KvTest::StatisticsCounters{1, 0, 1, 0}));
    test().runs()[1]->clearSelection();
    test().runs()[3]->clearSelection();
    test().setStatisticsDirty(true);
    test().buildStatistics();
    EXPECT_EQ(test().statisticsCounters(), (KvTest::StatisticsCounters{3, 1, 1, 0}));

    // Without a data step nothing is built and the statistics stay due.
    test().steps().erase(test().steps().begin() + 1);
    test().setStatisticsDirty(true);
    test().buildStatistics();
    EXPECT_TRUE(test().statistics().empty());
    EXPECT_EQ(test().statisticsCounters(), KvTest::StatisticsCounters{});
    EXPECT_TRUE(test().statisticsDirty());
}

TEST_F(KvTestShownRunsTest, TheCurrentBatchRowToggles) {
    const KvRunPtr plain = addRun(1);
    addRun(2, L"B1");
    const KvRunPtr current = addRun(3, L"B2");
    EXPECT_FALSE(test().toggleCurrentBatchRow()) << "no batch in the test";
    // Passing false looks the batch up without making one, so this shows that the refused call
    // left the run untouched.
    EXPECT_FALSE(plain->getMaterialBatchCoefficient(false));

    m_preTest->inputCoefficients().push_back(ValueCoefficient(L"CoefMaterialBatch", L"B2"));
    EXPECT_TRUE(test().toggleCurrentBatchRow());
    EXPECT_EQ(m_views.toggled, std::vector<KvRunPtr>{current});
    EXPECT_TRUE(plain->getMaterialBatchCoefficient(false)) << "an empty batch is made on the way";

    // No run carries B9, so nothing is toggled and the list keeps its single entry from before.
    m_preTest->findCoefficient(L"CoefMaterialBatch")->valueHolder()->fromWideString(L"B9");
    EXPECT_FALSE(test().toggleCurrentBatchRow());
    EXPECT_EQ(m_views.toggled.size(), 1u);
}

} // namespace
