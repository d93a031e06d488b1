/*
 * Checks how runs are counted and looked up by their selection marks, and that refreshing the run
 * list calls the counter hook once. Lists built from small mark vectors are put in the global
 * gKvTestPtr, which has to be set before the manager is asked, since no call takes the test as an
 * argument.
 */
#include "RunViewsAccess.h"
#include "FakeQuerySteps.h"
#include "KvTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Marks: 0 none, 1 selected, 2 selected among several; -1 an empty entry in the run list.
KvTestPtr TestWithRuns(const std::vector<int>& marks) {
    KvTestPtr test(new KvTest);
    for (std::size_t index = 0; index < marks.size(); ++index) {
        if (marks[index] < 0) {
            // Holds the place of a missing run, so the runs after it keep their positions.
            test->runs().emplace_back();
            continue;
        }
        auto run = MakeCounted<KvRun>();
        if (marks[index] == 1)
            run->setSelected(1);
        if (marks[index] == 2)
            run->setMultiSelected(1);
        test->runs().push_back(run);
    }
    return test;
}

class RunViewsAccessTest : public EngineSeamTest {
protected:
    RunViewsAccess m_manager;
};

TEST_F(RunViewsAccessTest, CountsAndPicksTheRunsSelectedAmongSeveral) {
    struct Case {
        std::vector<int> marks;
        std::int32_t count;
        // Positions (from 1) in the run list of nthMultiSelectedRun(0..3), 0 for an empty answer.
        std::vector<std::int32_t> nth;
    };
    // Both marks count, but only mark 2 is numbered, from 1: {1, 0, 2} counts 2, yet its first
    // numbered run is at position 3.
    const Case cases[] = {
        {{}, 0, {0, 0, 0, 0}},         {{0, 0}, 0, {0, 0, 0, 0}},
        {{1, 0, 2}, 2, {0, 3, 0, 0}},  {{2, 1, 2, 0, 2}, 4, {0, 1, 3, 5}},
        {{2, -1, 2}, 2, {0, 1, 3, 0}},
    };
    for (const Case& c : cases) {
        gKvTestPtr = TestWithRuns(c.marks);
        EXPECT_EQ(m_manager.countSelectedRuns(), c.count) << c.marks.size() << " runs";
        for (std::int32_t n = 0; n < 4; ++n) {
            const KvRunPtr run = m_manager.nthMultiSelectedRun(n);
            std::int32_t position = 0;
            // Without the check on run, an empty answer would compare equal to an empty entry and
            // get a position instead of 0.
            for (std::int32_t index = 0; run && index < static_cast<std::int32_t>(c.marks.size()); ++index)
                if (gKvTestPtr->getRun(index) == run)
                    position = index + 1;
            EXPECT_EQ(position, c.nth[static_cast<std::size_t>(n)]) << "n " << n;
        }
    }
    gKvTestPtr = TestWithRuns({2, 0, 1, 1});
    EXPECT_EQ(m_manager.selectedRunIndex(), 2) << "the first run with the selected mark";
    EXPECT_EQ(m_manager.selectedRun(), gKvTestPtr->getRun(2));
    gKvTestPtr = TestWithRuns({2, 0});
    EXPECT_EQ(m_manager.selectedRunIndex(), -1);
    // With no test at all the answers are -1, 0 and an empty run.
    gKvTestPtr.reset();
    EXPECT_EQ(m_manager.selectedRunIndex(), -1);
    EXPECT_EQ(m_manager.countSelectedRuns(), 0);
    EXPECT_FALSE(m_manager.nthMultiSelectedRun(1));
}

TEST_F(RunViewsAccessTest, ARefreshOfTheRunListRaisesItsChangeCounter) {
    int raised = 0;
    RunViewsAccess::slots().raiseRunListChangeCounter = [&raised] { ++raised; };
    m_manager.refreshRunList();
    // The slot outlives this test and its lambda refers to the local raised, so it is emptied
    // before that goes away.
    RunViewsAccess::slots().raiseRunListChangeCounter = {};
    EXPECT_EQ(raised, 1);
}

} // namespace
