/*
 * Checks the lookup from a graph kind to its data kinds, and which runs are flagged for new graphs
 * or results after a change. A changed coefficient definition affects the results of every run,
 * whereas graphs are redone only for the selected run. The flags stay set until cleared, so the
 * tests clear them between steps.
 */
#include "GraphKindTables.h"

#include "BaseException.h"
#include "RunCurveFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The work kind equals the vertical one except for graph kinds 2 and 3, where it equals the slope
// kind, 24 and 28. Kinds 8, 9 and -1 all give the same row, 3, 3, 24, 3.
TEST(GraphKindTables, EachGraphKindNamesItsAxesSlopeAndWorkKinds) {
    struct Row {
        std::int32_t graphKind;
        std::int32_t horizontal;
        std::int32_t vertical;
        std::int32_t slope;
        std::int32_t work;
    };
    const Row rows[] = {
        {0, 3, 2, 30, 2},   {1, 3, 1, 29, 1},   {2, 2, 1, 24, 24},  {3, 5, 4, 28, 28}, {4, 3, 4, 31, 4},
        {5, 3, 5, 32, 5},   {6, 3, 35, 36, 35}, {7, 2, 35, 37, 35}, {9, 3, 3, 24, 3},  {-1, 3, 3, 24, 3},
        {8, 3, 3, 24, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.graphKind);
        EXPECT_EQ(GraphHorizontalDataKind(row.graphKind), row.horizontal);
        EXPECT_EQ(GraphVerticalDataKind(row.graphKind), row.vertical);
        EXPECT_EQ(GraphSlopeDataKind(row.graphKind), row.slope);
        EXPECT_EQ(WorkInputAxisForGraphKind(row.graphKind), row.work);
    }
}

// Three runs, the second of them selected, all flags clear.
class RunFlagsTest : public RunCurveTest {
protected:
    // No run is selected here; a test that needs one selected calls setSelected itself.
    void SetUp() override {
        RunCurveTest::SetUp();
        for (int i = 0; i < 3; ++i)
            gKvTestPtr->runs().push_back(MakeCounted<KvRun>());
    }
    KvRun& run(std::size_t index) { return *gKvTestPtr->runs()[index]; }
    // Graph flags are expected run by run, but one value serves for the results, since these are
    // flagged for all runs or for none.
    void expectFlags(const char* what, bool graphs0, bool graphs1, bool graphs2, bool results) {
        SCOPED_TRACE(what);
        EXPECT_EQ(run(0).needsGraphs(), graphs0);
        EXPECT_EQ(run(1).needsGraphs(), graphs1);
        EXPECT_EQ(run(2).needsGraphs(), graphs2);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(run(i).needsResults(), results) << i;
    }
    void clearFlags() {
        for (std::size_t i = 0; i < 3; ++i) {
            run(i).setNeedsGraphs(false);
            run(i).setNeedsResults(false);
        }
    }
};

TEST_F(RunFlagsTest, DefinitionChangeRaisesTheRevisionAndFlagsEveryRunsResults) {
    InstallCoefficientDefinitionReaction();
    clearFlags();
    const KvCoefficientPtr coefficient = MakeCounted<KvCoefficient>();
    coefficient->setRevisionNo(4);
    CoefficientDefinitionChanged(coefficient);
    EXPECT_EQ(coefficient->getRevisionNo(), 5);
    expectFlags("definition changed", false, false, false, true);

    gKvTestPtr.reset();
    try {
        CoefficientDefinitionChanged(coefficient);
        FAIL() << "no current test must throw";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.message(), "operator->() NULL PTR");
    }
    EXPECT_THROW(FlagAllRunsChanged(), BaseException);
    // Unlike FlagAllRunsChanged, this accepts a missing test.
    FlagSelectedRunChanged(); // nothing to flag, nothing thrown
    // The reaction is installed globally and would otherwise stay for later tests.
    InstallCoefficientDefinitionChanged(nullptr);
}

TEST_F(RunFlagsTest, AllRunsGetNewResultsAndTheSelectedOneNewPlots) {
    clearFlags();
    FlagSelectedRunChanged();
    expectFlags("none selected, selected run only", false, false, false, false);
    FlagAllRunsChanged();
    expectFlags("none selected, all runs", false, false, false, true);

    clearFlags();
    run(1).setSelected(1);
    FlagSelectedRunChanged();
    expectFlags("second selected, selected run only", false, true, false, false);
    // Without clearing, the graph flag left by the selected-run call would hide whether
    // FlagAllRunsChanged sets it.
    clearFlags();
    FlagAllRunsChanged();
    expectFlags("second selected, all runs", false, true, false, true);
}

} // namespace
