/*
 * Computes a coefficient on the first of three runs and checks how the marked runs share in the
 * result. makeRuns replaces the fixture's runs, compute then works on m_run, and marks reads back
 * the selection, which the computation may have moved. A table covers spread, extremes, pooled
 * mean and envelope; two further tests pin the mass spread and the corner points of the load
 * spread.
 */
#include "AverageSuperCoefficient.h"
#include "CurveStatisticsFixture.h"
#include "DeltaSuperCoefficient.h"
#include "MinMaxSuperCoefficient.h"

#include <functional>
#include <memory>

namespace {

// Three runs over their whole length: the fixture's run (41 samples, the one computed), a second and a
// third with their own load offset and length. Marks: 0 none, 1 selected, 2 selected among several.
class MultiRunTest : public CurveStatisticsTest {
protected:
    // The offset shifts every load and is also the mass, so runs of equal length differ by it
    // alone.
    struct RunShape {
        float offset;
        std::int32_t count;
        std::int32_t mark;
    };

    void makeRuns(const RunShape (&shapes)[3]) {
        // The test's list and m_runs are filled in the same order, so holder and marksAfter can
        // index m_runs.
        gKvTestPtr->runs().clear();
        m_runs.clear();
        for (const RunShape& shape : shapes) {
            KvRunPtr run = MakeCounted<KvRun>();
            run->samples() = Samples({}, 1.0f, shape.offset, shape.count);
            if (shape.mark == 1)
                run->setSelected(1);
            else if (shape.mark == 2)
                run->setMultiSelected(1);
            gKvTestPtr->runs().push_back(run);
            m_runs.push_back(run);
        }
        // compute reads m_run, which would otherwise still be the run that SetUp made, no longer
        // in the list.
        m_run = m_runs.front();
    }

    std::int32_t marks(std::size_t run) const {
        // The single selection is asked first, so a run with both marks reports 1.
        return m_runs[run]->isSelected() ? 1 : m_runs[run]->isMultiSelected() ? 2 : 0;
    }

    std::vector<KvRunPtr> m_runs;
};

using Make = std::function<std::unique_ptr<KvSuperCoefficient>()>;

TEST_F(MultiRunTest, ResultsOverTheSelectedRuns) {
    struct Case {
        const char* name;
        Make make;
        RunShape runs[3];
        bool found;
        // The ramp's top 20 plus offset 3 gives the largest load, 23; over 51 samples the ramp
        // ends at 20 - 60 + 3 = -37, below the -20 of the first run. The pooled mean over 41 and
        // 51 samples is (190 - 120 + 153) / 92, about 2.42.
        double value;
        // The run that holds the result (-1: the computed run), its index, and the marks afterwards.
        std::int32_t holder;
        // A widened pooled mean sits at the middle of the longer run, 50 / 2 = 25, otherwise at 40
        // / 2 = 20.
        double index;
        // The pooled mean also moves marks: where the 51-sample run widens last, it becomes the
        // selected one and the first run turns into one of several, {1, 2, 0} to {2, 1, 0}.
        std::int32_t marksAfter[3];
    };
    const auto delta = [](std::int32_t resultType) {
        return [=] { return std::unique_ptr<KvSuperCoefficient>(new DeltaSuperCoefficient(1, resultType, L"TbDeltaMultiRun")); };
    };
    const auto extreme = [](bool minimum) {
        return [=] {
            return std::unique_ptr<KvSuperCoefficient>(new MinMaxSuperCoefficient(1, 1, minimum, L"TbMinMultiRun"));
        };
    };
    const Make average = [] { return std::unique_ptr<KvSuperCoefficient>(new AverageSuperCoefficient(1, 1, L"TbAvgMultiRun")); };
    const Make envelope = [] {
        return std::unique_ptr<KvSuperCoefficient>(new EnvelopeSuperCoefficient(1, 1, L"TbEnvelopeMultiRun"));
    };
    // Sums of the ramp over 41 and 51 samples: 190 and -120.
    const Case cases[] = {
        {"load spread at the start", delta(1), {{0, 41, 1}, {3, 41, 2}, {100, 41, 0}}, true, 3.0, -1, 0, {1, 2, 0}},
        {"one selected run: no spread", delta(1), {{0, 41, 1}, {3, 41, 0}, {100, 41, 0}}, true, 0.0, -1, 0, {1, 0, 0}},
        {"no selected run", delta(1), {{0, 41, 0}, {3, 41, 0}, {100, 41, 0}}, false, 0, -1, -1, {0, 0, 0}},
        {"largest over the runs", extreme(false), {{0, 41, 1}, {3, 41, 2}, {100, 41, 0}}, true, 23.0, 1, 20, {1, 2, 0}},
        {"largest where every point is negative", extreme(false), {{-100, 41, 2}, {-97, 41, 1}, {0, 41, 0}}, true,
         -77.0, 1, 20, {2, 1, 0}},
        {"smallest over the runs", extreme(true), {{0, 41, 1}, {3, 51, 2}, {-100, 41, 0}}, true, -37.0, 1, 50, {1, 2, 0}},
        {"extreme without a selected run", extreme(true), {{0, 41, 0}, {3, 41, 0}, {100, 41, 0}}, false, 0, -1, -1,
         {0, 0, 0}},
        {"pooled mean; the longer run widens last and is selected", average, {{0, 41, 1}, {3, 51, 2}, {100, 41, 0}}, true,
         (190.0 - 120.0 + 3.0 * 51) / 92.0, -1, 25, {2, 1, 0}},
        {"pooled mean; a shorter run does not widen", average, {{0, 41, 1}, {3, 41, 2}, {100, 41, 0}}, true,
         (190.0 + 190.0 + 3.0 * 41) / 82.0, 0, 20, {1, 2, 0}},
        {"the envelope pools alike", envelope, {{0, 41, 2}, {3, 51, 1}, {100, 41, 0}}, true,
         (190.0 - 120.0 + 3.0 * 51) / 92.0, -1, 25, {2, 1, 0}},
        {"mean without a selected run leaves none selected", average, {{0, 41, 0}, {3, 41, 0}, {100, 41, 0}}, false, 0,
         -1, -1, {0, 0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        makeRuns(test.runs);
        const std::unique_ptr<KvSuperCoefficient> coefficient = test.make();
        compute(*coefficient);
        // Ends the whole test on a mismatch, since the value and index below would mean nothing.
        ASSERT_EQ(hasResult(*coefficient), test.found) << Vantrel::Text::ToUtf8(valueText(*coefficient));
        for (std::size_t run = 0; run < 3; ++run)
            EXPECT_EQ(marks(run), test.marksAfter[run]) << "run " << run;
        if (!test.found)
            continue;
        EXPECT_NEAR(coefficient->valueHolder()->toDouble(), test.value, 1e-9);
        const KvRunPtr& holder = test.holder < 0 ? m_run : m_runs[static_cast<std::size_t>(test.holder)];
        EXPECT_EQ(coefficient->getRunId(), holder->runId());
        EXPECT_EQ(coefficient->getResultIndex(), test.index);
    }
}

TEST_F(MultiRunTest, MassSpreadAtAStartOnTheLastSample) {
    makeRuns({{0, 41, 1}, {-4, 41, 2}, {100, 41, 0}});
    DeltaSuperCoefficient spread(35, 35, L"TbDeltaMultiRun");
    // Only a place on the last sample carries the mass.
    spread.getScope(0)->field().fromWideString(std::to_wstring(gKvTestPtr->steps().size()));
    compute(spread);
    ASSERT_TRUE(hasResult(spread));
    // The masses are the offsets 0 and -4; the unmarked run's 100 would make it 104.
    EXPECT_DOUBLE_EQ(spread.valueHolder()->toDouble(), 4.0);
    EXPECT_EQ(spread.getResultIndex(), 40);
}

TEST_F(MultiRunTest, SpreadNeedsThreeSamplesOnTheComputedRunAndGivesItsCorners) {
    makeRuns({{0, 41, 1}, {3, 41, 2}, {-2, 41, 2}});
    DeltaSuperCoefficient spread(1, 1, L"TbDeltaMultiRun");
    compute(spread);
    ASSERT_TRUE(hasResult(spread));
    // The loads at the start are 0, 3 and -2, so the spread is 3 - (-2).
    EXPECT_DOUBLE_EQ(spread.valueHolder()->toDouble(), 5.0);
    EXPECT_EQ(spread.firstValuePair(), (CoefficientValuePair{0.0, -2.0}));
    EXPECT_EQ(spread.secondValuePair(), (CoefficientValuePair{0.0, 3.0}));
    EXPECT_EQ(spread.firstPoint(), (CoefficientPoint{0.0, -2.0, 0.0}));
    EXPECT_EQ(spread.secondPoint(), (CoefficientPoint{0.0, 3.0, 0.0}));

    const CoefficientSampleList two(m_run->samples().begin(), m_run->samples().begin() + 2);
    // The coefficient still holds 5 here, so this also shows that a failed computation clears the
    // value.
    spread.computeResult(m_run->runId(), two);
    EXPECT_FALSE(hasResult(spread)) << "the other runs' samples do not count";
}

} // namespace
