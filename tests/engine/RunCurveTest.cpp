/*
 * Pins down the engine's curve functions: reading a sample value at a fractional index, finding
 * crossings, building graph series, converting between load and stress or distance and strain, and
 * clipping lines. Many tests loop over a table of cases with hand-worked results and name the case
 * in a trace. Those that depend on a load direction, gauge length or area set the fixture's
 * m_queries and m_sources before calling the engine. The last test compares searches made with and
 * without a SampleChannelMemory in scope.
 */
#include "BaseException.h"
#include "RunCurveFixture.h"
#include "SampleChannelMemory.h"

#include <array>
#include <cmath>
#include <string>

namespace {

// Five samples: load rises to a peak and falls back, fd rises steadily, time in uneven steps.
CoefficientSampleList FiveSamples() {
    // From the first sample the times are 0, 0.5, 1.25, 2 and 3 s, and expected results below rest
    // on them. Load 20 occurs at index 2 and again at the last index.
    return MakeSamples({{1, 1000, 0.0f, 0.0f, 1.0f},
                        {1, 1500, 10.0f, 1.0f, 2.0f},
                        {2, 2250, 20.0f, 2.0f, 3.0f},
                        {2, 3000, 30.0f, 3.0f, 4.0f},
                        {2, 4000, 20.0f, 4.0f, 5.0f}});
}

TEST_F(RunCurveTest, SampleValuesInterpolateSnapAtTheEndAndRefuseOutside) {
    const CoefficientSampleList three = MakeSamples({{1, 0, 1.0f, 10.0f}, {1, 500, 3.0f, 10.00000003f}, {1, 1250, 7.0f, 12.0f}});
    struct Case {
        const char* name;
        std::int32_t channel;
        double index;
        bool found;
        double value;
    };
    // Time at index 1.5 lies halfway between 0.5 s and 1.25 s, so it is 0.875. Index 2.00000001 is
    // past the end by 1e-8 and still gives the last value, while 2.5 is refused.
    const Case cases[] = {
        {"middle of a segment", 2, 0.5, true, 2.0},
        {"last index", 2, 2.0, true, 7.0},
        {"just above the last within 5e-8", 2, 2.00000001, true, 7.0},
        {"past the last", 2, 2.5, false, 0.0},
        {"negative", 2, -0.1, false, 0.0},
        {"neighbours within 5e-8 give the first", 1, 0.75, true, 10.0f},
        {"time keeps its fraction", 3, 1.5, true, 0.875},
        {"e2 channel", 7, 0.0, true, 0.0},
        {"channel 4 is no channel", 4, 0.0, false, 0.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        double value = -9.0;
        ASSERT_EQ(RunSampleValueAt(three, test.channel, test.index, value), test.found);
        EXPECT_EQ(value, test.found ? test.value : -9.0);
    }
    double value = 0.0;
    EXPECT_FALSE(RunSampleValueAt({}, 2, 0.0, value));
}

TEST_F(RunCurveTest, CrossingsAreFoundOnEachChannelWithTheirNudge) {
    const CoefficientSampleList samples = FiveSamples();
    struct Case {
        const char* name;
        std::int32_t channel;
        double value;
        bool found;
        double index;
    };
    // Load 20 gives the bare last index, since the last sample is tested first. The other hits
    // carry the 1e-6: 15 gives 1 + (15 - 10) / (20 - 10), and 25 is first met on the rise from
    // index 2 to 3, hence 2.5. Time 1.0 s lies between 0.5 s and 1.25 s, which makes the fraction
    // 0.5 / 0.75.
    const Case cases[] = {
        {"the last load exactly", 2, 20.0, true, 4.0},
        {"rising between samples 1 and 2", 2, 15.0, true, 1.5 + 1e-6},
        {"at a sample on the way up", 2, 10.0, true, 1.0 + 1e-6},
        {"falling between samples 3 and 4", 2, 25.0, true, 2.5 + 1e-6},
        {"a load never reached", 2, 31.0, false, -1.0},
        {"distance between 3 and 4", 1, 3.25, true, 3.25 + 1e-6},
        {"time", 3, 1.0, true, 1.0 + 0.5 / 0.75 + 1e-6},
        {"mass", 7, 4.5, true, 3.5 + 1e-6},
        {"no such channel", 5, 1.0, false, -1.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        double index = 7.0;
        ASSERT_EQ(RunFindCrossing(samples, test.channel, test.value, index), test.found);
        // The tolerance is far below 1e-6, so a missing nudge fails the test; a search that finds
        // nothing must set index to -1 in place of the 7.
        EXPECT_NEAR(index, test.index, 1e-12);
    }
}

TEST_F(RunCurveTest, NthLoadCrossingCountsOnlyOnceTheLoadLeavesTheNoiseBand) {
    // Around 10 N with a band of 0.5 N: the wobble at 10.2 / 9.8 counts for nothing, and the start
    // inside the band arms only when asked.
    const CoefficientSampleList samples = MakeSamples({{1, 0, 10.0f},
                                                       {1, 10, 10.2f},
                                                       {1, 20, 9.8f},
                                                       {1, 30, 10.2f},
                                                       {1, 40, 20.0f},
                                                       {1, 50, 5.0f},
                                                       {1, 60, 20.0f}});
    struct Case {
        const char* name;
        std::int32_t n;
        std::int32_t channel;
        std::int32_t armed;
        bool found;
        double index;
    };
    // Armed, the rise at index 0 counts because the load next leaves 9.5 to 10.5 upward, at 20;
    // the fall at 4 and the rise at 5 follow, three in all. Unarmed, the fall inside the band at
    // index 1 is dropped since the load then leaves upward, so the fall at 4 comes first. The time
    // row finds nothing because the samples end at 0.06 s.
    const Case cases[] = {
        {"first rising crossing, from inside the band", 1, 2, 1, true, 0.0},
        {"second: the fall", 2, 2, 1, true, 4.0 + (10.0 - 20.0) / (5.0 - 20.0)},
        {"last", -1, 2, 1, true, 5.0 + (10.0 - 5.0) / 15.0},
        {"one past the count", 4, 2, 1, false, 0.0},
        {"none wanted", 0, 2, 1, false, 0.0},
        {"not armed: the first rise does not count", 1, 2, 0, true, 4.0 + (10.0 - 20.0) / (5.0 - 20.0)},
        // Time counts every crossing between samples.
        {"time", 2, 3, 1, false, 0.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        double index = -3.0;
        ASSERT_EQ(RunFindNthCrossing(samples, test.n, test.channel, 10.0, index, test.armed), test.found);
        if (test.found) {
            EXPECT_NEAR(index, test.index, 1e-6);
        }
    }
}

TEST_F(RunCurveTest, BuildersPlotEachGraphKindMirroredInCompressionExceptMass) {
    const CoefficientSampleList samples = FiveSamples();
    struct Case {
        std::int32_t kind;
        SeriesPoint last;
    };
    // Direction -1; the last sample: t 3 s, l 20, fd 4, e2 5; G 50, A 10.
    const Case cases[] = {
        {0, {3.0, -4.0}},
        {1, {3.0, -20.0}},
        {2, {-4.0, -20.0}},
        {3, {-static_cast<double>(static_cast<float>(4.0 / 50.0)), -2.0}},
        {4, {3.0, -2.0}},
        {5, {3.0, -4.0 / 50.0}},
        {6, {3.0, 5.0}},
        {7, {4.0, 5.0}},
    };
    // Direction -1 turns load 20 into -20 and stress 20 / 10 into -2, but leaves e2 at 5; kind 7
    // keeps fd positive as well. Kind 3 expects its strain rounded through float, kind 5 in
    // double.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        // The leftover point shows that the builder empties the series first; if it appended, the
        // size would be 6 instead of 5.
        CurveSeries series{{9, 9}};
        ASSERT_TRUE(BuildSeriesByIndex(test.kind, samples, series, -1, {}));
        ASSERT_EQ(series.size(), samples.size());
        EXPECT_EQ(series.back(), test.last);
    }
    CurveSeries series;
    EXPECT_FALSE(BuildSeriesByIndex(8, samples, series, 1, {}));
    EXPECT_FALSE(BuildSeriesByIndex(0, {}, series, 1, {}));
}

TEST_F(RunCurveTest, StressAndStrainNeedTheirShape) {
    const CoefficientSampleList samples = FiveSamples();
    struct Case {
        const char* name;
        std::optional<double> length;
        std::optional<double> area;
        bool stressTime;
        bool strainTime;
        bool stressStrain;
    };
    // Stress divides by the area and strain by the gauge length, so kind 3 needs both. An area of
    // 5e-8 is treated like 0 and builds no stress.
    const Case cases[] = {
        {"both", 50.0, 10.0, true, true, true},
        {"an area of 0", 50.0, 0.0, false, true, false},
        {"an area of 5e-8", 50.0, 5e-8, false, true, false},
        {"no gauge length", std::nullopt, 10.0, true, false, false},
        {"no area", 50.0, std::nullopt, false, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        m_sources.m_length = test.length;
        m_sources.m_area = test.area;
        CurveSeries series;
        EXPECT_EQ(BuildSeriesByIndex(4, samples, series, 1, {}), test.stressTime);
        EXPECT_EQ(BuildSeriesByIndex(5, samples, series, 1, {}), test.strainTime);
        EXPECT_EQ(BuildSeriesByIndex(3, samples, series, 1, {}), test.stressStrain);
    }
}

TEST_F(RunCurveTest, AxisKindsPickTheirSeriesAndUnsignedIgnoresTheDirection) {
    const CoefficientSampleList samples = FiveSamples();
    struct Case {
        std::int32_t axis;
        std::int32_t graphKind; // -1: none
    };
    // Several axes share a series: 1, 24 and 34 all plot graph kind 2. An axis with -1 must be
    // refused.
    const Case cases[] = {{1, 2},  {24, 2}, {34, 2}, {2, 0},  {30, 0}, {33, 0}, {4, 3},  {28, 3}, {5, 5},
                          {32, 5}, {6, 6},  {7, 7},  {29, 1}, {31, 4}, {3, -1}, {8, -1}, {27, -1}, {99, -1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.axis);
        CurveSeries byAxis;
        CurveSeries byKind;
        ASSERT_EQ(BuildAxisSeries(test.axis, samples, byAxis, -1, {}), test.graphKind >= 0);
        if (test.graphKind < 0)
            continue;
        BuildSeriesByIndex(test.graphKind, samples, byKind, -1, {});
        EXPECT_EQ(byAxis, byKind);
        BuildAxisSeriesUnsigned(test.axis, samples, byAxis, {});
        BuildSeriesByIndex(test.graphKind, samples, byKind, 1, {});
        EXPECT_EQ(byAxis, byKind);
    }
}

TEST_F(RunCurveTest, ConversionsKeepTheUnsetMarkAndNeedASampleStepAndATest) {
    // With length 50 and area 10, distance 5 is strain 5 / 50 = 0.1 and load 20 is stress 2. The
    // value 1e12 marks unset: it passes through unchanged and is also the answer when the area is
    // 0 or the sample step is lacking.
    EXPECT_EQ(DistanceToStrain(5.0, {}), 0.1);
    EXPECT_EQ(StrainToDistance(0.1, {}), 5.0);
    EXPECT_EQ(LoadToStress(20.0, {}), 2.0);
    EXPECT_EQ(StressToLoad(2.0, {}), 20.0);
    EXPECT_EQ(LoadToStress(1e12, {}), 1e12);
    m_sources.m_area = 0.0;
    EXPECT_EQ(StressToLoad(2.0, {}), 1e12);
    m_sources.m_hasSampleStep = false;
    EXPECT_EQ(DistanceToStrain(5.0, {}), 1e12);
    gKvTestPtr.reset();
    // The sample step is still switched off here, yet the call throws instead of returning 1e12,
    // so the lack of a current test is noticed first.
    EXPECT_THROW(DistanceToStrain(5.0, {}), BaseException);
}

TEST_F(RunCurveTest, DefaultSourcesTakeTheRunShapeFirstThenTheSampleStep) {
    // Installing a null pointer hides the fixture's fake for the rest of this test, so current()
    // gives the default sources. The current test has only plain steps, so those find no sample
    // step.
    ZendalInstanceSeam<RunCurveSources>::Scoped useDefault(nullptr);
    const RunCurveSources& sources = RunCurveSources::current();
    EXPECT_FALSE(sources.hasSampleStep());
    double length = 0.0;
    EXPECT_FALSE(sources.gaugeLength({}, length));
    EXPECT_TRUE(sources.gaugeLength({{L"CoefShapeGaugeLength", 25.0}}, length));
    EXPECT_EQ(length, 25.0);
    EXPECT_EQ(DistanceToStrain(5.0, {{L"CoefShapeGaugeLength", 25.0}}), 1e12) << "no sample step";
}

TEST_F(RunCurveTest, ValuesAtAnIndexGiveTheSeriesPointAndTheThirdValueOfTheKind) {
    const KvRunPtr run = MakeCounted<KvRun>();
    run->samples() = FiveSamples();
    gKvTestPtr->runs().push_back(run);
    struct Case {
        std::int32_t kind;
        double x;
        double y;
        double third;
    };
    // Index 2.5: t 1.625 s, l 25, fd 2.5.
    const Case cases[] = {
        {0, 1.625, 2.5, 25.0}, {1, 1.625, 25.0, 2.5}, {2, 2.5, 25.0, 1.625}, {4, 1.625, 2.5, 2.5 / 50.0},
        {5, 1.625, 2.5 / 50.0, 2.5},
    };
    // Index 2.5 is halfway from sample 2 to sample 3. Kind 4 gives time and stress 25 / 10 = 2.5,
    // with the strain 2.5 / 50 as third value; kind 5 swaps the last two.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        double x = 0.0;
        double y = 0.0;
        double third = 0.0;
        ASSERT_TRUE(RunValuesAtIndex(run->runId(), run->samples(), test.kind, 2.5, x, y, third));
        EXPECT_NEAR(x, test.x, 1e-12);
        EXPECT_NEAR(y, test.y, 1e-12);
        EXPECT_NEAR(third, test.third, 1e-12);
        run->valuesAtIndex(test.kind, 2.5, x, y);
        EXPECT_NEAR(x, test.x, 1e-12);
    }
    double x = 0.0;
    double y = 0.0;
    double third = 0.0;
    // The last index is 4, so 4.5 fails and sets the third value to the unset mark 1e12; after the
    // run's own method fails the same way, x reads 0.
    EXPECT_FALSE(RunValuesAtIndex(run->runId(), run->samples(), 1, 4.5, x, y, third));
    EXPECT_EQ(third, 1e12);
    run->valuesAtIndex(1, 4.5, x, y);
    EXPECT_EQ(x, 0.0);
    m_queries.m_direction = 0;
    EXPECT_FALSE(RunValuesAtIndex(run->runId(), run->samples(), 1, 1.0, x, y, third));
    gKvTestPtr.reset();
    EXPECT_THROW(RunValuesAtIndex(run->runId(), run->samples(), 1, 1.0, x, y, third), BaseException);
}

TEST_F(RunCurveTest, SeriesRangeOfAnAllNegativeCurveReportsItsLargestValue) {
    const KvRunPtr run = MakeCounted<KvRun>();
    run->samples() = MakeSamples({{1, 0, -5.0f}, {1, 10, -2.0f}, {1, 20, -9.0f}});
    double minimum = 0.0;
    double maximum = 0.0;
    // The maximum has to start from a value of the series: started at 0, it would stay 0 over
    // loads of -5, -2 and -9.
    ASSERT_TRUE(run->seriesRange(1, minimum, maximum));
    EXPECT_EQ(minimum, -9.0);
    EXPECT_EQ(maximum, -2.0);
    // The cache holds the first sample: a new run of the same size gets its own series.
    run->samples() = MakeSamples({{1, 0, 1.0f}, {1, 10, 4.0f}, {1, 20, 3.0f}});
    ASSERT_TRUE(run->seriesRange(1, minimum, maximum));
    EXPECT_EQ(minimum, 1.0);
    EXPECT_EQ(maximum, 4.0);
    m_queries.m_direction = -1;
    run->samples() = MakeSamples({{1, 0, 1.0f}, {1, 10, 4.0f}});
    ASSERT_TRUE(run->seriesRange(1, minimum, maximum));
    EXPECT_EQ(maximum, -1.0);
    run->samples().resize(1);
    EXPECT_FALSE(run->seriesRange(1, minimum, maximum));
}

TEST_F(RunCurveTest, RangeExtremesTakeTheFirstOfEqualValuesAndTheMeanLoad) {
    const CoefficientSampleList samples =
        MakeSamples({{1, 0, 5.0f, 1.0f}, {1, 0, 9.0f, 3.0f}, {1, 0, 9.0f, 0.0f}, {1, 0, 1.0f, 3.0f}});
    struct Case {
        std::int32_t a;
        std::int32_t b;
        std::int32_t largestLoad, smallestLoad, largestDistance, smallestDistance;
        double mean;
    };
    // Both ends belong to the range and may come in either order: 3 to 1 averages 9, 9 and 1 to 19
    // / 3. Load 9 at indexes 1 and 2 gives 1, the earlier. An end outside 0 to 3 gives zeros
    // throughout.
    const Case cases[] = {
        {0, 3, 1, 3, 1, 2, 6.0},
        {3, 1, 1, 3, 1, 2, 19.0 / 3.0},
        {2, 2, 2, 2, 2, 2, 9.0},
        {-1, 2, 0, 0, 0, 0, 0.0},
        {0, 4, 0, 0, 0, 0, 0.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.a << ".." << test.b);
        // Starting at 7 shows that the zeros of a refused range are written, not left over.
        std::int32_t largestLoad = 7, smallestLoad = 7, largestDistance = 7, smallestDistance = 7;
        double mean = 7.0;
        RunRangeExtremes(samples, test.a, test.b, largestLoad, smallestLoad, largestDistance, smallestDistance, mean);
        EXPECT_EQ(largestLoad, test.largestLoad);
        EXPECT_EQ(smallestLoad, test.smallestLoad);
        EXPECT_EQ(largestDistance, test.largestDistance);
        EXPECT_EQ(smallestDistance, test.smallestDistance);
        EXPECT_DOUBLE_EQ(mean, test.mean);
    }
}

TEST(RunCurveSignsTest, SignsUndoWhatTheBuildersMirrored) {
    struct Case {
        std::int32_t kind;
        std::int32_t direction;
        double x;
        double y;
    };
    // With direction -1, kinds 0, 1, 4 and 5 flip y only, since their x is time; 2 and 3 flip both
    // axes and 6 and 7 neither. Kind 8, which no builder knows, gives 0 for direction -1 but 1 for
    // direction 0.
    const Case cases[] = {{0, -1, 1, -1}, {1, -1, 1, -1}, {2, -1, -1, -1}, {3, -1, -1, -1}, {4, -1, 1, -1},
                          {5, -1, 1, -1}, {6, -1, 1, 1},  {7, -1, 1, 1},   {8, -1, 0, 0},   {2, 1, 1, 1},
                          {8, 0, 1, 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.kind << " " << test.direction);
        EXPECT_EQ(AxisSignForGraphKind(test.kind, test.direction, 0), test.x);
        EXPECT_EQ(AxisSignForGraphKind(test.kind, test.direction, 1), test.y);
        EXPECT_EQ(AxisSignForGraphKind(test.kind, test.direction, 2), 0.0);
    }
}

TEST(RunCurveGeometryTest, LinesAreClippedToTheRectangle) {
    const CurveRectangle box{0.0, 0.0, 10.0, 10.0};
    struct Case {
        const char* name;
        double slope;
        SeriesPoint through;
        bool clipped;
        SeriesPoint first;
        SeriesPoint second;
    };
    // A slope of 1e30 is taken as vertical. Slope 0.5 through (5, 5) meets x = 0 at 5 - 2.5 and x
    // = 10 at 5 + 2.5. Slope 4 would be outside the box there, so it ends at y = 0 and y = 10,
    // where x is 5 - 5 / 4 and 5 + 5 / 4.
    const Case cases[] = {
        {"horizontal inside", 0.0, {3, 4}, true, {0, 4}, {10, 4}},
        {"horizontal above", 0.0, {3, 11}, false, {}, {}},
        {"vertical inside", 1e30, {2, 5}, true, {2, 0}, {2, 10}},
        {"vertical left of it", 1e30, {-1, 5}, false, {}, {}},
        {"diagonal through the middle", 0.5, {5, 5}, true, {0, 2.5}, {10, 7.5}},
        {"steep enters bottom leaves top", 4.0, {5, 5}, true, {3.75, 0}, {6.25, 10}},
        {"misses", 1.0, {20, 0}, false, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SeriesPoint first{-1, -1};
        SeriesPoint second{-1, -1};
        ASSERT_EQ(ClipLineToRectangle(box, test.slope, test.through, first, second), test.clipped);
        if (!test.clipped)
            continue;
        EXPECT_EQ(first, test.first);
        EXPECT_EQ(second, test.second);
    }
}

TEST(RunCurveTextTest, FirstMatchIgnoringCaseIsReplaced) {
    struct Case {
        std::wstring text;
        std::wstring pattern;
        bool replaced;
        std::wstring result;
    };
    // Only the first match changes, so the second xa stays. Case is ignored beyond ASCII, as Ä
    // matches ä, but ß is not matched with SS.
    const Case cases[] = {
        {L"run.VNTRUNDATA", L".vntrundata", true, L"run.vntcoefs"},
        {L"aXa xa", L"XA", true, L"avntcoefs xa"},
        {L"Größe", L"GRÖSSE", false, L"Größe"},
        {L"Ärger", L"äR", true, L".vntcoefsger"},
        {L"none", L"x", false, L"none"},
    };
    for (Case test : cases) {
        const std::wstring replacement = test.pattern == L"XA" ? L"vntcoefs" : L".vntcoefs";
        std::wstring text = test.text;
        EXPECT_EQ(ReplaceFirstNoCase(text, test.pattern, replacement), test.replaced);
        EXPECT_EQ(text, test.result);
    }
}

} // namespace

// Searches in a results computation read the values kept from the searches before; they find what
// searches through the samples find, channel by channel, on generated runs.
TEST_F(RunCurveTest, CrossingsFoundThroughKeptReadsAreTheSame) {
    std::uint32_t state = 3;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the upper half is used.
        return (state >> 16) % below;
    };
    for (int round = 0; round < 20; ++round) {
        std::vector<SampleValues> values;
        float load = 0.0f, distance = 0.0f;
        for (int i = 0, count = 2 + static_cast<int>(next(400)); i < count; ++i) {
            // Walks with flat stretches, so that values repeat and crossings fall on samples.
            load += next(3) == 0 ? 0.0f : static_cast<float>(static_cast<int>(next(9)) - 4) * 0.5f;
            distance += static_cast<float>(next(4)) * 0.25f;
            values.push_back({1, i * 10, load, distance, static_cast<float>(next(5)), 0.0f});
        }
        const CoefficientSampleList samples = MakeSamples(values);
        struct Search {
            std::int32_t channel;
            double value;
        };
        std::vector<Search> searches;
        for (int k = 0; k < 25; ++k) {
            const std::int32_t channel = std::array{1, 2, 3, 7}[next(4)];
            const SampleValues& at = values[next(static_cast<std::uint32_t>(values.size()))];
            const double onSample = channel == 1 ? at.fd : channel == 2 ? at.l : channel == 7 ? at.e2 : at.ts / 1000.0;
            searches.push_back({channel, onSample + (next(2) == 0 ? 0.0 : 0.125 * (static_cast<int>(next(5)) - 2))});
        }
        std::vector<std::pair<bool, double>> through, kept;
        for (const Search& search : searches) {
            double index = 0.0;
            // emplace_back takes index by reference and reads it after the search has set it,
            // whatever the order in which the arguments are evaluated.
            through.emplace_back(RunFindCrossing(samples, search.channel, search.value, index), index);
        }
        {
            // The memory serves searches while it is in scope, so the plain searches have to run
            // before it. With 25 searches over four channels, some channel is bound to be searched
            // repeatedly.
            const SampleChannelMemory memory(samples);
            for (const Search& search : searches) {
                double index = 0.0;
                kept.emplace_back(RunFindCrossing(samples, search.channel, search.value, index), index);
            }
        }
        ASSERT_EQ(kept, through) << round;
    }
}
