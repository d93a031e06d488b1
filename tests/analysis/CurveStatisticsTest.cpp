/*
 * Runs the break, difference, average, envelope, extreme and work analyses on the fixture's ramp
 * and checks results, identity, labels and graph kinds. Four of the tests walk a table whose rows
 * hold a Make, so each row gets a fresh coefficient. The single-run table sets the load direction
 * and samples, empties the series cache, tunes the coefficient, sets its scope and then computes,
 * in this order. Expected numbers follow from the ramp: load i up to sample 20, then 20 - 2 * (i -
 * 20), distance i / 2 and time i / 10.
 */
#include "AverageSuperCoefficient.h"
#include "BreakSuperCoefficient.h"
#include "CurveStatisticsFixture.h"
#include "DeltaSuperCoefficient.h"
#include "LabelWords.h"
#include "MinMaxSuperCoefficient.h"
#include "RunAxisSeriesCache.h"
#include "WorkSuperCoefficient.h"
#include "ZendiTextManager.h"

#include <functional>
#include <memory>

namespace {

using Make = std::function<std::unique_ptr<KvSuperCoefficient>()>;

// The arguments are captured by value, so a Make can be kept in a table and called later, and each
// call returns a new coefficient built from the same arguments.
template <class Coefficient, class... Args> Make Maker(Args... args) {
    return [=] { return std::unique_ptr<KvSuperCoefficient>(new Coefficient(args...)); };
}

struct SingleRunCase {
    const char* name;
    Make make;
    // Scope ends as sample indexes; they may lie between samples, as 10.25 to 10.75 does, or run
    // backwards, as 30 to 10.
    double first;
    double last;
    // Pairs of sample index and load that replace ramp loads. With 0, 20, 20, 0 on samples 0 to 3
    // the trapezoids are 5, 10 and 5; work leaves out the last one and gives 15.
    std::vector<std::pair<std::int32_t, float>> patch;
    // A compression test: the loads negated and the load direction -1.
    bool compression;
    // Null where the row needs no setting beyond the constructor's.
    std::function<void(KvCoefficient&)> tune;
    bool found;
    double value;
    // Compared even in rows without a result: a drop crossed after the scope end keeps its
    // crossing, 25.000001, while a rate that no window reaches leaves -1.
    double index;
};

void Drop(KvCoefficient& coefficient, double percent) { coefficient.setPercentDrop(percent); }

TEST_F(CurveStatisticsTest, SingleRunResultsOfEachAnalysis) {
    const auto rate = [](double dropRate, std::int32_t leg) {
        return [=](KvCoefficient& coefficient) {
            coefficient.setDropRate(dropRate);
            coefficient.setLegLengthSamples(leg);
        };
    };
    // The target is the maximum less the percentage: 50 per cent off 20 is 10, which the fall of 2
    // a sample reaches at sample 25. The reported index lies 0.000001 past the crossing; the load
    // is still the target itself, but a distance is read at that index, 25.000001 / 2 =
    // 12.5000005.
    const Make drop = Maker<BreakSuperCoefficient>(1, 1, std::wstring(L"BreakDropAlgorithm"));
    const Make dropDistance = Maker<BreakSuperCoefficient>(1, 2, std::wstring(L"BreakDropAlgorithm"));
    // From the maximum at sample 20 the first window of 9 covers samples 20 to 28 and falls 2 per
    // 0.5 distance, a slope of 4. It meets a rate of 4 at once, and its centre 20 + 9 / 2 = 24 has
    // load 20 - 8 = 12. A window of 8 has the same centre, as 8 / 2 is also 4.
    const Make rateLoad = Maker<BreakSuperCoefficient>(1, 1, std::wstring(L"BreakRateAlgorithm"));
    const Make rateTime = Maker<BreakSuperCoefficient>(1, 3, std::wstring(L"BreakRateAlgorithm"));
    // Sample 10 has load 10 and sample 30 has load 0, so end minus start is -10; the index is the
    // middle, 20.
    const Make delta = Maker<DeltaSuperCoefficient>(1, 1, std::wstring(L"TbDelta"));
    const Make average = Maker<AverageSuperCoefficient>(1, 1, std::wstring(L"TbMinMaxAvg"));
    const Make envelope = Maker<EnvelopeSuperCoefficient>(1, 1, std::wstring(L"TbEnvelope"));
    // The mean over whole samples is 9 / 3 = 3. Between samples 10 and 11 the loads are
    // interpolated: 10.25 to 10.75 runs from 1.25 to 1.75, a mean of 1.5.
    const std::vector<std::pair<std::int32_t, float>> loads126{{10, 1.0f}, {11, 2.0f}, {12, 6.0f}};
    const SingleRunCase cases[] = {
        {"break drop of 0 per cent: at the maximum's own sample", drop, 0, 40, {}, false,
         [](KvCoefficient& c) { Drop(c, 0.0); }, true, 20.0, 20.000001},
        {"break drop of 50 per cent, distance", dropDistance, 0, 40, {}, false,
         [](KvCoefficient& c) { Drop(c, 50.0); }, true, 12.5000005, 25.000001},
        {"a maximum at the scope end is not taken", drop, 0, 20, {}, false, [](KvCoefficient& c) { Drop(c, 0.0); },
         true, 19.0, 19.000001},
        {"break drop on compression keeps the sign", drop, 0, 40, {}, true, [](KvCoefficient& c) { Drop(c, 50.0); },
         true, -10.0, 25.000001},
        {"break drop crossed only after the scope end", drop, 0, 24, {}, false,
         [](KvCoefficient& c) { Drop(c, 50.0); }, false, 0, 25.000001},
        {"break rate: a slope of exactly the rate counts, centre index", rateLoad, 0, 40, {}, false, rate(4.0, 9),
         true, 12.0, 24},
        {"break rate: a slope just short of the rate", rateLoad, 0, 40, {}, false, rate(4.0001, 9), false, 0, -1},
        {"break rate: an even window's centre", rateTime, 0, 40, {}, false, rate(4.0, 8), true, 2.4, 24},
        {"break rate: the default window of 9", rateLoad, 0, 40, {}, false, rate(1.0, 0), true, 12.0, 24},
        {"break rate: a scope shorter than the window", rateLoad, 0, 40, {}, false, rate(1.0, 150), false, 0, -1},
        {"break rate on compression", rateLoad, 0, 40, {}, true, rate(4.0, 9), true, 12.0, 24},
        {"difference is end minus start", delta, 10, 30, {}, false, nullptr, true, -10.0, 20},
        {"difference with the start after the end", delta, 30, 10, {}, false, nullptr, true, 10.0, 20},
        {"average of loads 1, 2 and 6", average, 10, 12, loads126, false, nullptr, true, 3.0, 11},
        {"average between two samples", average, 10.25, 10.75, loads126, false, nullptr, true, 1.5, 10.5},
        {"average as stress stays the curve's load", Maker<AverageSuperCoefficient>(1, 4, std::wstring(L"TbMinMaxAvg")),
         10, 12, loads126, false, nullptr, true, 3.0, 11},
        {"envelope of loads 1, 2 and 6", envelope, 10, 12, loads126, false, nullptr, true, 3.0, 11},
        {"the first of equal minima", Maker<MinMaxSuperCoefficient>(1, 1, true, std::wstring(L"TbMinMax")), 5, 15,
         {{8, 1.0f}, {12, 1.0f}}, false, nullptr, true, 1.0, 8},
        {"maximum distance", Maker<MinMaxSuperCoefficient>(1, 2, false, std::wstring(L"TbMinMax")), 0, 40, {}, false,
         nullptr, true, 10.0, 20},
        {"the compression maximum keeps its sign", Maker<MinMaxSuperCoefficient>(1, 1, false, std::wstring(L"TbMinMax")),
         0, 40, {}, true, nullptr, true, -20.0, 20},
        {"work leaves out the last pair", Maker<WorkSuperCoefficient>(24, 1), 0, 3,
         {{0, 0.0f}, {1, 20.0f}, {2, 20.0f}, {3, 0.0f}}, false, nullptr, true, 15.0, 1},
        {"work of an empty stretch is 0", Maker<WorkSuperCoefficient>(24, 1), 12, 12, {}, false, nullptr, true, 0.0, 12},
        {"work on compression is positive", Maker<WorkSuperCoefficient>(24, 1), 0, 4, {}, true, nullptr, true, 2.25, 2},
    };
    for (const SingleRunCase& test : cases) {
        SCOPED_TRACE(test.name);
        m_queries.m_direction = test.compression ? -1 : 1;
        m_run->samples() = Samples(test.patch, test.compression ? -1.0f : 1.0f, 0.0f);
        // The run stays the same object while its samples change, so series cached for the former
        // row have to go.
        RunAxisSeriesCache::instance().clear();
        const std::unique_ptr<KvSuperCoefficient> coefficient = test.make();
        // A null tune is an empty std::function, and calling it would throw.
        if (test.tune)
            test.tune(*coefficient);
        scope(*coefficient, test.first, test.last);
        compute(*coefficient);
        EXPECT_EQ(coefficient->getRunId(), m_run->runId());
        EXPECT_NEAR(coefficient->getResultIndex(), test.index, 1e-9);
        ASSERT_EQ(hasResult(*coefficient), test.found) << Vantrel::Text::ToUtf8(valueText(*coefficient));
        if (test.found) {
            EXPECT_NEAR(coefficient->valueHolder()->toDouble(), test.value, 1e-9);
        }
    }
}

// Four steps in sequence on the same run, each with its own coefficient. The area stays unset from
// the first step on; the later steps read load, not stress.
TEST_F(CurveStatisticsTest, FailuresLeaveNoResultOrKeepThePreviousOne) {
    // A stress difference without a cross-section is the conversion's 1e12.
    m_sources.m_area = std::nullopt;
    DeltaSuperCoefficient stress(1, 4, L"TbDelta");
    scope(stress, 10, 30);
    compute(stress);
    EXPECT_EQ(stress.valueHolder()->toDouble(), 1e12);
    EXPECT_FALSE(stress.isValueSet());
    EXPECT_EQ(stress.getResultIndex(), 20);

    // A window longer than 100 is cut and stored back.
    BreakSuperCoefficient rate(1, 1, L"BreakRateAlgorithm");
    rate.setLegLengthSamples(150);
    scope(rate, 0, 40);
    compute(rate);
    EXPECT_EQ(rate.getLegLengthSamples(), 100);

    // An algorithm name in the wrong case computes nothing: the previous value stays.
    BreakSuperCoefficient drop(1, 1, L"BreakDropAlgorithm");
    drop.setPercentDrop(50.0);
    scope(drop, 0, 40);
    compute(drop);
    ASSERT_DOUBLE_EQ(drop.valueHolder()->toDouble(), 10.0);
    const std::wstring computed = valueText(drop);
    drop.setAlgorithmName(L"breakDropAlgorithm");
    // Loads twice as high would give a break drop of 20, so an unchanged 10 proves that nothing
    // was computed.
    m_run->samples() = Samples({}, 2.0f, 0.0f);
    compute(drop);
    EXPECT_EQ(valueText(drop), computed);

    // The difference alone resets itself on an unknown name.
    DeltaSuperCoefficient delta(1, 1, L"TbDelta");
    scope(delta, 10, 30);
    compute(delta);
    ASSERT_TRUE(hasResult(delta));
    // Holding the old field keeps it alive, so the new one cannot get the same address and the
    // comparison of pointers below is meaningful.
    const CoefficientFieldPtr before = delta.valueHolder();
    delta.setAlgorithmName(L"deltaAlgorithm");
    compute(delta);
    EXPECT_NE(delta.valueHolder().get(), before.get());
    EXPECT_EQ(delta.valueHolder()->key().text(), L"SuperCoefDelta");
    EXPECT_FALSE(hasResult(delta));
    // The reset takes the two scopes set above and the limits with it, not just the value.
    EXPECT_EQ(delta.scopeCount(), 0);
    EXPECT_EQ(delta.toleranceCount(), 0);
}

TEST_F(CurveStatisticsTest, DifferenceMarksItsMiddleOnEachGraphKind) {
    DeltaSuperCoefficient delta(1, 1, L"TbDelta");
    scope(delta, 10, 30);
    compute(delta);
    EXPECT_TRUE(delta.usesResultPosition());
    // Middle of (5 mm, 10, 1 s) and (15 mm, 0, 3 s); gauge length 50, area 10.
    EXPECT_EQ(delta.getResultPosition(), (CoefficientPoint{10.0, 5.0, 2.0}));
    struct Case {
        std::int32_t graphKind;
        std::int32_t direction;
        double x;
        double y;
    };
    // Stress is load 5 / area 10 = 0.5 and strain is distance 10 / gauge length 50 = 0.2. Kind 2
    // shows load over distance, 3 stress over strain, 4 stress and 5 strain over time. Direction
    // -1 turns the sign of all but the time, so kind 4 keeps x at 2 and gives y as -0.5.
    const Case cases[] = {{2, 1, 10.0, 5.0},  {3, 1, 0.2, 0.5},  {4, 1, 2.0, 0.5},  {5, 1, 2.0, 0.2},
                          {0, 1, 10.0, 5.0},  {2, -1, -10.0, -5.0}, {3, -1, -0.2, -0.5}, {4, -1, 2.0, -0.5}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.graphKind << " " << test.direction);
        // Changed without computing again: the sign is applied when the point is read, not stored
        // in the result.
        m_queries.m_direction = test.direction;
        CoefficientPoint point;
        ASSERT_TRUE(delta.resultPointOnGraph(m_run->runId(), test.graphKind, point));
        EXPECT_NEAR(point.x, test.x, 1e-12);
        EXPECT_NEAR(point.y, test.y, 1e-12);
    }
    DeltaSuperCoefficient spread(1, 1, L"TbDeltaMultiRun");
    CoefficientPoint point;
    EXPECT_FALSE(spread.resultPointOnGraph(m_run->runId(), 2, point));
}

struct IdentityCase {
    const char* name;
    Make make;
    const wchar_t* className;
    const wchar_t* toolKind;
    const wchar_t* algorithm;
    const wchar_t* id;
    const wchar_t* valueKey;
    const wchar_t* fullName;
    // Expected count of tolerances: 2 on the known single-run algorithms and on the difference
    // over runs, 0 on the unknown break name and the other multi-run rows.
    std::int32_t limits;
    // Can differ from the constructor's argument: the envelope rows pass 1 and 3 and both expect
    // 14.
    std::int32_t resultType;
    bool multiRun;
    // The seven capability answers in order, and the curve-point mark.
    const char* capabilities;
    bool marksPoint;
    // What the class offers, not what is chosen: break lists both of its algorithms even when its
    // current name is Other.
    std::vector<std::wstring> algorithms;
};

// An unknown break algorithm name is kept as the current algorithm, but the coefficient falls back
// to the break drop's id, value key and full name, without its limits and without the third
// capability. The first capability, an input axis, is expected in all rows.
TEST_F(CurveStatisticsTest, IdentityByClassAndAlgorithm) {
    const IdentityCase cases[] = {
        {"break drop", Maker<BreakSuperCoefficient>(1, 2, std::wstring(L"BreakDropAlgorithm")),
         L"BreakSuperCoefficient", L"TbBreakTool", L"BreakDropAlgorithm", L"SuperCoefBreakDrop", L"SuperCoefBreakDrop",
         L"SuperCoefBreakDropFullName", 2, 2, false, "1010000", true, {L"BreakDropAlgorithm", L"BreakRateAlgorithm"}},
        {"break rate", Maker<BreakSuperCoefficient>(24, 1, std::wstring(L"BreakRateAlgorithm")),
         L"BreakSuperCoefficient", L"TbBreakTool", L"BreakRateAlgorithm", L"SuperCoefBreakRate", L"SuperCoefBreakRate",
         L"SuperCoefBreakRateFullName", 2, 1, false, "1000100", true, {L"BreakDropAlgorithm", L"BreakRateAlgorithm"}},
        {"break of another name", Maker<BreakSuperCoefficient>(1, 1, std::wstring(L"Other")), L"BreakSuperCoefficient",
         L"TbBreakTool", L"Other", L"SuperCoefBreakDrop", L"SuperCoefBreakDrop", L"SuperCoefBreakDropFullName", 0, 1,
         false, "1000000", true, {L"BreakDropAlgorithm", L"BreakRateAlgorithm"}},
        {"difference", Maker<DeltaSuperCoefficient>(1, 1, std::wstring(L"TbDelta")), L"DeltaSuperCoefficient", L"TbDelta",
         L"DeltaAlgorithm", L"SuperCoefDelta", L"SuperCoefDelta", L"SuperCoefDeltaFullName", 2, 1, false, "1000000",
         true, {L"DeltaAlgorithm"}},
        {"difference over runs", Maker<DeltaSuperCoefficient>(1, 35, std::wstring(L"TbDeltaMultiRun")),
         L"DeltaSuperCoefficient", L"TbDeltaMultiRun", L"DeltaMultiRunAlgorithm", L"SuperCoefPoint", L"SuperCoefPoint",
         L"SuperCoefPointFullName", 2, 35, true, "1000000", false, {L"DeltaMultiRunAlgorithm"}},
        {"average", Maker<AverageSuperCoefficient>(1, 1, std::wstring(L"TbMinMaxAvg")), L"AverageSuperCoefficient",
         L"TbMinMaxAvg", L"AverageAlgorithm", L"SuperCoefAvg", L"SuperCoefAvg", L"SuperCoefAvgFullName", 2, 1, false,
         "1010000", false, {L"AverageAlgorithm"}},
        {"average over runs", Maker<AverageSuperCoefficient>(1, 1, std::wstring(L"TbAvgMultiRun")),
         L"AverageSuperCoefficient", L"TbAvgMultiRun", L"AverageMultiRunAlgorithm", L"SuperCoefAvg", L"SuperCoefAvg",
         L"SuperCoefAvgFullName", 0, 1, true, "1010000", false, {L"AverageMultiRunAlgorithm"}},
        {"minimum", Maker<MinMaxSuperCoefficient>(1, 1, true, std::wstring(L"TbMinMax")), L"MinMaxSuperCoefficient",
         L"TbMinMax", L"MinimumAlgorithm", L"SuperCoefMinMax", L"SuperCoefMin", L"SuperCoefMinFullName", 2, 1, false,
         "1010000", true, {L"MinimumAlgorithm", L"MaximumAlgorithm"}},
        {"maximum over runs", Maker<MinMaxSuperCoefficient>(1, 1, false, std::wstring(L"TbMinMultiRun")),
         L"MinMaxSuperCoefficient", L"TbMinMultiRun", L"MaximumMultiRunAlgorithm", L"SuperCoefMinMax", L"SuperCoefMax",
         L"SuperCoefMaxFullName", 0, 1, true, "1010000", false,
         {L"MinimumMultiRunAlgorithm", L"MaximumMultiRunAlgorithm"}},
        {"work", Maker<WorkSuperCoefficient>(28, 4), L"WorkSuperCoefficient", L"TbWork", L"WorkAlgorithm",
         L"SuperCoefWork", L"SuperCoefWork", L"SuperCoefWorkFullName", 2, 4, false, "1000100", false,
         {L"WorkAlgorithm"}},
        {"envelope", Maker<EnvelopeSuperCoefficient>(1, 1, std::wstring(L"TbEnvelope")), L"EnvelopeSuperCoefficient",
         L"TbEnvelope", L"EnvelopeAlgorithm", L"SuperCoefEnvelope", L"SuperCoefEnvelope", L"SuperCoefEnvelopeFullName",
         2, 14, false, "1010000", false, {L"EnvelopeAlgorithm"}},
        {"envelope over runs", Maker<EnvelopeSuperCoefficient>(2, 3, std::wstring(L"TbEnvelopeMultiRun")),
         L"EnvelopeSuperCoefficient", L"TbEnvelopeMultiRun", L"EnvelopeMultiRunAlgorithm", L"SuperCoefEnvelope",
         L"SuperCoefEnvelope", L"SuperCoefEnvelopeFullName", 0, 14, true, "1010000", false,
         {L"EnvelopeMultiRunAlgorithm"}},
    };
    for (const IdentityCase& test : cases) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<KvSuperCoefficient> coefficient = test.make();
        EXPECT_EQ(coefficient->className(), test.className);
        EXPECT_EQ(coefficient->getGroupTypeId(), test.toolKind);
        EXPECT_EQ(coefficient->getCurrentAlgorithmId(), test.algorithm);
        EXPECT_EQ(coefficient->getCoefficientId().text(), test.id);
        EXPECT_EQ(coefficient->valueHolder()->key().text(), test.valueKey);
        EXPECT_EQ(coefficient->fullNameKeyText(), test.fullName);
        EXPECT_EQ(coefficient->toleranceCount(), test.limits);
        EXPECT_EQ(coefficient->resultType(), test.resultType);
        EXPECT_EQ(coefficient->valueHolder()->textType(), test.resultType);
        EXPECT_EQ(coefficient->isMultiRunTool(), test.multiRun);
        EXPECT_EQ(coefficient->marksCurvePoint(), test.marksPoint);
        EXPECT_EQ(coefficient->algorithmNames(), test.algorithms);
        EXPECT_TRUE(coefficient->isCurveAnalysisResult());
        EXPECT_TRUE(coefficient->hasAlgorithmSection());
        // Of these rows only the difference over runs has a single scope. The wstring makes ==
        // compare the text, since two wchar_t pointers would be compared by address.
        EXPECT_EQ(coefficient->scopeCount(), test.multiRun && test.className == std::wstring(L"DeltaSuperCoefficient") ? 1 : 2);
        // Order matters: position i answers character i of capabilities, so a new query needs a
        // character at the same place in every row and a higher loop bound below.
        const bool answers[] = {coefficient->hasInputAxis(),
                                coefficient->isPeakValleyOrPointResult(),
                                coefficient->offersLoadDistanceOrStressStrainAxes(),
                                coefficient->isOfToolKind(),
                                coefficient->offersLoadPerDistanceAxis(),
                                coefficient->offersStressPerStrainAxes(),
                                coefficient->offersRateAxes()};
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_EQ(answers[i], test.capabilities[i] == '1') << "capability " << i + 1;
        // The unique_ptr takes ownership of the clone. The class name shows that the copy has the
        // full derived type, not a base.
        const std::unique_ptr<KvCoefficient> copy(coefficient->clone());
        EXPECT_EQ(copy->className(), test.className);
    }
}

// A label is the algorithm's word and the quantity's ("Break Load"); a result read on another curve is the
// quantity "at" the algorithm, unless that passes the label's 16 characters ("Break Distance").
TEST_F(CurveStatisticsTest, DefaultLabels) {
    // Lives until the test ends, so it is in place when the loop makes the coefficients.
    const LabelWords words;
    struct Case {
        const char* name;
        Make make;
        // The limit of 16 at work: Distance at Break has 17 characters, so the row expects Break
        // Distance; Distance at Min has 15 and keeps the at form, and Average Distance fits with
        // exactly 16.
        std::wstring label;
    };
    const Case cases[] = {
        {"break drop distance at load: too long with at",
         Maker<BreakSuperCoefficient>(1, 2, std::wstring(L"BreakDropAlgorithm")), L"Break Distance"},
        {"break rate time at load", Maker<BreakSuperCoefficient>(1, 3, std::wstring(L"BreakRateAlgorithm")),
         L"Time at Break"},
        {"break rate load on load", Maker<BreakSuperCoefficient>(1, 1, std::wstring(L"BreakRateAlgorithm")),
         L"Break Load"},
        {"break of another name", Maker<BreakSuperCoefficient>(1, 2, std::wstring(L"Other")), L"Distance"},
        {"difference", Maker<DeltaSuperCoefficient>(2, 3, std::wstring(L"TbDeltaMultiRun")), L"Delta Time"},
        {"average of the distance as time", Maker<AverageSuperCoefficient>(2, 3, std::wstring(L"TbMinMaxAvg")),
         L"Average Distance"},
        {"average of stress", Maker<AverageSuperCoefficient>(4, 4, std::wstring(L"TbMinMaxAvg")),
         L"Average Stress"},
        {"maximum load at distance", Maker<MinMaxSuperCoefficient>(2, 1, false, std::wstring(L"TbMinMax")),
         L"Load at Max"},
        {"minimum distance at load", Maker<MinMaxSuperCoefficient>(1, 2, true, std::wstring(L"TbMinMax")),
         L"Distance at Min"},
        {"work", Maker<WorkSuperCoefficient>(24, 1), L"Work Load"},
        {"envelope of the distance: the word alone fits", Maker<EnvelopeSuperCoefficient>(2, 1, std::wstring(L"TbEnvelope")),
         L"Envelope"},
        {"envelope of stress", Maker<EnvelopeSuperCoefficient>(4, 4, std::wstring(L"TbEnvelope")), L"Envelope"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.make()->label(), test.label);
    }
}

// One string per row serves three passes. Body and marker passes are expected before a value
// exists; box passes also need a value, so they are asked twice, before and after one is set.
TEST_F(CurveStatisticsTest, GraphKindsEachAnalysisShowsOn) {
    struct Case {
        const char* name;
        Make make;
        // Body passes on graph kinds 0 to 7.
        const char* kinds;
    };
    // The kinds follow the axes: work shows on load over distance (2) and stress over strain (3),
    // where it is the area under the curve, and the stress envelope on kinds 3 and 4, whose y is
    // stress.
    const Case cases[] = {
        {"break", Maker<BreakSuperCoefficient>(1, 1, std::wstring(L"BreakDropAlgorithm")), "11111100"},
        {"difference", Maker<DeltaSuperCoefficient>(1, 1, std::wstring(L"TbDelta")), "11111100"},
        {"minimum", Maker<MinMaxSuperCoefficient>(1, 1, true, std::wstring(L"TbMinMax")), "11111100"},
        {"work", Maker<WorkSuperCoefficient>(24, 1), "00110000"},
        {"load average: the graphs with load upwards", Maker<AverageSuperCoefficient>(1, 1, std::wstring(L"TbMinMaxAvg")),
         "01100000"},
        {"mass average", Maker<AverageSuperCoefficient>(35, 35, std::wstring(L"TbMinMaxAvg")), "00000011"},
        {"mass envelope: never on the mass graphs", Maker<EnvelopeSuperCoefficient>(35, 1, std::wstring(L"TbEnvelope")),
         "00000000"},
        {"stress envelope", Maker<EnvelopeSuperCoefficient>(4, 1, std::wstring(L"TbEnvelope")), "00011000"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<KvSuperCoefficient> coefficient = test.make();
        for (std::int32_t kind = 0; kind < 8; ++kind) {
            EXPECT_EQ(coefficient->showsInBodyPasses(kind), test.kinds[kind] == '1') << kind;
            EXPECT_EQ(coefficient->showsInMarkerPasses(kind), test.kinds[kind] == '1') << kind;
            EXPECT_FALSE(coefficient->showsInBoxPasses(kind)) << "no value yet";
        }
        // Any value will do; nothing is computed here, only the unset text has to go.
        coefficient->valueHolder()->setDouble(1.0);
        for (std::int32_t kind = 0; kind < 8; ++kind)
            EXPECT_EQ(coefficient->showsInBoxPasses(kind), test.kinds[kind] == '1') << kind;
    }
}

} // namespace
