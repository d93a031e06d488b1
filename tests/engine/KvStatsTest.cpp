/*
 * Checks the statistics worked out for one coefficient label over the runs of a test, and the
 * index that speeds up finding that coefficient in each run. A case fills the test with runs
 * through addRuns, then computeBoth computes the record by literal lookup and again through a
 * fresh index and demands that they agree. The expected figures are then compared with the literal
 * record. Steps, runs, display formats and view markers belong to the fixture and carry over
 * within a test body, so the table-driven test puts them back before each case.
 */
#include "RunCoefficientIndex.h"
#include "RunListFixture.h"
#include "UnitsTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

class KvStatsTest : public RunListTest {
protected:
    // One run per value; std::nullopt makes a run without the coefficient.
    void addRuns(std::int32_t kind, const std::vector<std::optional<std::wstring>>& values) {
        // Numbering starts at 1 on each call, and an empty entry still uses up a number, so the
        // run at position i gets number i + 1.
        std::int32_t runNo = 0;
        for (const std::optional<std::wstring>& value : values) {
            const KvRunPtr run = addRun(++runNo);
            if (value)
                run->coefficients().push_back(Result(L"Peak", kind, *value));
        }
    }
    // The literal lookup and the index give the same record; answers the literal one.
    bool computeBoth(KvStats& stats) {
        // The index is built from the test as it stands at this call, so runs and coefficients
        // must be in place first. The doubles are compared exactly, which asks both paths to
        // arrive at the same bits.
        const bool literal = stats.compute(L"Peak");
        KvStats indexed;
        const RunCoefficientIndex index(test());
        EXPECT_EQ(indexed.compute(L"Peak", &index), literal);
        EXPECT_EQ(indexed.count, stats.count);
        EXPECT_EQ(indexed.minimum, stats.minimum);
        EXPECT_EQ(indexed.maximum, stats.maximum);
        EXPECT_EQ(indexed.standardDeviation, stats.standardDeviation);
        return literal;
    }
};

TEST_F(KvStatsTest, FiguresOverTheCountedRuns) {
    struct Case {
        const char* name;
        std::int32_t kind;
        std::vector<std::optional<std::wstring>> values;
        // A position in the run list counted from 0, not a run number: the 1 in the error case is
        // the run that holds 100.
        std::int32_t erroredRun; // -1 for none
        bool compression;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> settings;
        // When this is false, the loop checks the count alone, and the figures after it in the row
        // are fillers.
        bool result;
        std::int32_t count;
        double minimum, maximum, range, mean, deviation;
    };
    // One kgf in newtons as the units table has it.
    const double kgf = ConvertToBaseUnit(1.0, L"LoadKGF").value_or(0.0);
    // The deviation divides by one less than the count: 1, 2, 3 have squares 1 + 0 + 1 over 2, so
    // 1, while -10 and -20 have 25 + 25 over 1, so the root of 50. A single value gives 0. An
    // undefined value is passed over and counting goes on, but a missing coefficient stops the
    // whole computation.
    const std::vector<Case> cases{
        {"one value", 1, {L"5"}, -1, false, {}, true, 1, 5, 5, 0, 5, 0},
        {"one, two, three", 1, {L"1", L"2", L"3"}, -1, false, {}, true, 3, 1, 3, 2, 2, 1},
        {"a run in error is left out",
         1,
         {L"1", L"100", L"3"},
         1,
         false,
         {},
         true,
         2,
         1,
         3,
         2,
         2,
         std::sqrt(2.0)},
        {"compression shows the larger push as maximum",
         1,
         {L"-10", L"-20"},
         -1,
         true,
         {},
         true,
         2,
         -10,
         -20,
         10,
         -15,
         std::sqrt(50.0)},
        {"an undefined value is skipped",
         1,
         {L"4", L"1000000000000.0", L"", L"6"},
         -1,
         false,
         {},
         true,
         2,
         4,
         6,
         2,
         5,
         std::sqrt(2.0)},
        // Seeds of plus and minus a million would leave the minimum at a million here.
        {"counts beyond a million",
         8,
         {L"2000000", L"3000000"},
         -1,
         false,
         {},
         true,
         2,
         2e6,
         3e6,
         1e6,
         2.5e6,
         std::sqrt(5e11)},
        {"values all below minus a million",
         8,
         {L"-2000000", L"-3000000"},
         -1,
         false,
         {},
         true,
         2,
         -3e6,
         -2e6,
         1e6,
         -2.5e6,
         std::sqrt(5e11)},
        // The figures are of the values as shown, in the base unit: a rate shown per minute is not
        // divided by 60 again, nor a load shown in kgf multiplied by g again.
        {"a rate shown per minute",
         30,
         {L"120", L"240"},
         -1,
         false,
         {{L"RateFlag", L"RateMinutes"}, {L"DistanceFlag", L"Distmm"}},
         true,
         2,
         120,
         240,
         120,
         180,
         60 * std::sqrt(2.0)},
        {"a load shown in kgf",
         1,
         {L"98.0665", L"196.133"},
         -1,
         false,
         {{L"LoadFlag", L"LoadKGF"}},
         true,
         2,
         10 * kgf,
         20 * kgf,
         10 * kgf,
         15 * kgf,
         5 * kgf * std::sqrt(2.0)},
        {"a run without the coefficient ends it",
         1,
         {L"1", std::nullopt, L"3"},
         -1,
         false,
         {},
         false,
         1,
         1,
         1,
         0,
         0,
         0},
        {"a text kind other than the calculation result", 9, {L"1"}, -1, false, {}, false, 0, 0, 0, 0, 0, 0},
        {"only undefined values", 1, {L""}, -1, false, {}, false, 0, 0, 0, 0, 0, 0},
    };
    // Both lists are taken before the loop because each case overwrites the test's steps. The
    // compression list has one more step at position 1, ahead of the data step, and that step
    // turns the load direction to -1.
    const std::vector<KvTestStepPtr> tension = test().steps();
    std::vector<KvTestStepPtr> compression = tension;
    compression.insert(compression.begin() + 1, MakeStep(L"PushToLoad", {{L"CoefCollectData", L"Yes"}}));
    for (const Case& c : cases) {
        test().runs().clear();
        // Formats outlive a case, so the rate and load units go back to seconds and newtons before
        // the case's own settings are laid on top.
        m_displayFormats.setItemText(ZendalDataGuid(L"RateFlag"), L"RateSeconds");
        m_displayFormats.setItemText(ZendalDataGuid(L"LoadFlag"), L"LoadN");
        for (const auto& [key, text] : c.settings)
            m_displayFormats.setItemText(ZendalDataGuid(key), text);
        test().steps() = c.compression ? compression : tension;
        // Asserted before any figure, since the direction decides which end of the values is the
        // maximum: -20 under compression, but it would be the minimum under tension.
        ASSERT_EQ(test().loadDirection(), c.compression ? -1 : 1) << c.name;
        addRuns(c.kind, c.values);
        if (c.erroredRun >= 0) {
            test().runs()[static_cast<std::size_t>(c.erroredRun)]->setError(true, L"", L"", L"", "", 0);
            // The run in error is selected as well, and must still be left out.
            test().runs()[static_cast<std::size_t>(c.erroredRun)]->setSelected(1);
        }
        KvStats stats;
        EXPECT_EQ(computeBoth(stats), c.result) << c.name;
        // Checked for failures too: with the second of three runs lacking the coefficient, the
        // count stops at 1.
        EXPECT_EQ(stats.count, c.count) << c.name;
        if (c.result) {
            EXPECT_EQ(stats.coefficientName, L"Peak") << c.name;
            EXPECT_EQ(stats.kind, c.kind) << c.name;
            EXPECT_DOUBLE_EQ(stats.minimum, c.minimum) << c.name;
            EXPECT_DOUBLE_EQ(stats.maximum, c.maximum) << c.name;
            EXPECT_DOUBLE_EQ(stats.range, c.range) << c.name;
            EXPECT_DOUBLE_EQ(stats.mean, c.mean) << c.name;
            // The deviation comes out of a root, so it gets a fixed tolerance instead of the few
            // last-place units allowed above.
            EXPECT_NEAR(stats.standardDeviation, c.deviation, 1e-9) << c.name;
            EXPECT_NEAR(stats.sixSigma, 6 * c.deviation, 1e-9) << c.name;
        }
    }
}

TEST_F(KvStatsTest, WhichRunsTakePart) {
    addRuns(1, {L"1", L"2", L"3", L"4", L"5"});
    // A negative number takes the fifth run out of the count, which leaves four.
    test().runs()[4]->setRunNo(-5); // imported
    KvStats stats;
    ASSERT_TRUE(computeBoth(stats));
    EXPECT_EQ(stats.count, 4);

    // While the operator marks runs, only the marked ones count; with none marked, the numbered ones.
    m_views.markers = true;
    test().runs()[1]->setSelected(1);
    // Either kind of mark makes a run take part: runs 2 and 4 hold 2 and 4, so the mean is 3.
    test().runs()[3]->setMultiSelected(1);
    ASSERT_TRUE(computeBoth(stats));
    EXPECT_EQ(stats.count, 2);
    EXPECT_DOUBLE_EQ(stats.mean, 3);
    // The markers stay switched on here, so this reaches the fallback to numbered runs.
    for (const KvRunPtr& run : test().runs())
        run->clearSelection();
    ASSERT_TRUE(computeBoth(stats));
    EXPECT_EQ(stats.count, 4);

    // Without runs, without a data step or without a test: nothing.
    test().steps().erase(test().steps().begin() + 1);
    // The record still holds figures from the calls above, so the answer itself must say that
    // nothing was computed.
    EXPECT_FALSE(stats.compute(L"Peak"));
    test().runs().clear();
    EXPECT_FALSE(stats.compute(L"Peak"));
    gKvTestPtr.reset();
    EXPECT_FALSE(stats.compute(L"Peak"));
}

TEST_F(KvStatsTest, TheCoefficientOfARunIsItsOwnElseTheStepsFirst) {
    const KvRunPtr run = addRun(1);
    run->coefficients().push_back(Result(L"Width", 2, L"1"));
    run->coefficients().push_back(Result(L"Width", 2, L"2"));
    // Duplicates settle differently by place: among a run's own coefficients the last one wins, so
    // Width is 2, while on the pre-test step the first wins, so Height is 7. Depth sits on the
    // data step, which is not searched.
    m_preTest->inputCoefficients().push_back(Result(L"Height", 2, L"7"));
    m_preTest->inputCoefficients().push_back(Result(L"Height", 2, L"8"));
    m_dataStep->inputCoefficients().push_back(Result(L"Depth", 2, L"9"));
    const RunCoefficientIndex index(test());
    for (const wchar_t* label : {L"Width", L"Height", L"Depth", L"CoefRunNo"}) {
        const KvCoefficientPtr literal = test().findStatisticsCoefficient(run, label);
        // The index takes the run's position, 0, although the run's number is 1.
        EXPECT_EQ(index.find(0, label), literal) << testing::PrintToString(std::wstring(label));
    }
    EXPECT_EQ(test().findStatisticsCoefficient(run, L"Width")->valueHolder()->toWideString(), L"2");
    EXPECT_EQ(test().findStatisticsCoefficient(run, L"Height")->valueHolder()->toWideString(), L"7");
    EXPECT_FALSE(test().findStatisticsCoefficient(run, L"Depth"));
}

} // namespace
