/*
 * Checks SlopeSuperCoefficient against curves whose slope is known in advance, then
 * FindLinearRegionSlope on a bare series. The computing tests load samples with curve(), build a
 * coefficient for one algorithm name, give it a scope or a load bound, and only then call
 * compute() and read back the value and window. The samples stay in the fixture's run until the
 * next curve(), so coefficients built in a loop can share them.
 */
#include "SlopePointFixture.h"
#include "SlopeSuperCoefficient.h"
#include "SlopeWindowSearch.h"

#include <cmath>
#include <random>

namespace {

const std::wstring kFit = L"SlopeFitAlgorithm";
const std::wstring kAuto = L"SlopeAutoAlgorithm";
const std::wstring kTangent = L"SlopeTangentAlgorithm";
const std::wstring kTwoPoint = L"SlopeTwoPointAlgorithm";

// Against Index this has slope 3, and Line3(k) is the load of sample k, so a bound at Line3(50) =
// 151 is crossed at sample 50.
double Line3(std::int32_t i) { return 3.0 * i + 1.0; }
double Index(std::int32_t i) { return i; }

// One curve, the scope on it and what compute() should leave behind. The slope is read only when
// found is true, but the indexes are compared for rows without a result too.
struct SlopeCase {
    const char* name;
    std::wstring algorithm;
    std::int32_t count;
    std::function<double(std::int32_t)> x;
    std::function<double(std::int32_t)> y;
    double first;
    double last;
    bool compression;
    bool found;
    double slope;
    double startIndex;
    double endIndex;
    // Midpoint of the window with any half dropped: 4 and 5 give 4, 0 and 149999 give 74999.
    double resultIndex;
};

TEST_F(SlopePointTest, SlopeEdgeCasesOfTheFitWindowsAndChord) {
    // Rises 2 per sample for the first 100000 samples, then falls steeply: only a fit capped there
    // stays at 2.
    const auto capped = [](std::int32_t i) { return i < 100000 ? 2.0 * i : 200000.0 - 50.0 * (i - 100000); };
    // Past its peak after two windows of 10000.
    const auto peakedEarly = [](std::int32_t i) {
        return 1e5 + (i <= 10002 ? Line3(i) : Line3(10002) - 0.5 * (i - 10002));
    };
    // Four rises of 5, then three falls of 1, over and over: any 19 samples hold three falls in a row.
    const auto saw = [](std::int32_t i) { return (i / 8) * 18.0 + (i % 8 <= 4 ? 5.0 * (i % 8) : 24.0 - i % 8); };
    // In the row at one x, i / 2 is integer division, so samples 4 and 5 both lie at x = 2. In the
    // row with the early maximum the peak is sample 5, too near the start for a window of 19
    // before it.
    const SlopeCase cases[] = {
        {"fit over two samples", kFit, 41, Index, Line3, 4, 5, false, true, 3.0, 4, 5, 4},
        {"fit over two samples at one x", kFit, 41, [](std::int32_t i) { return i / 2; }, Line3, 4, 5, false, false, 0,
         4, 5, 4},
        {"fit of 150000 samples uses the first 100000", kFit, 150000, Index, capped, 0, 149999, false, true, 2.0, 0,
         149999, 74999},
        {"compression gives a positive slope", kFit, 41, [](std::int32_t i) { return -1.0 * i; },
         [](std::int32_t i) { return -2.0 * i; }, 0, 40, true,
         true, 2.0, 0, 40, 20},
        // The automatic rows give the window's length as its end.
        {"automatic windows of 19 over 0..99", kAuto, 100, Index, Line3, 0, 99, false, true, 3.0, 0, 19, 0},
        {"automatic windows of 100 over 0..2500", kAuto, 2501, Index, Line3, 0, 2500, false, true, 3.0, 0, 100, 0},
        // A twenty-fifth of the scope would be 10400.
        {"automatic windows of at most 10000 over 0..260000", kAuto, 260001, Index, peakedEarly, 0, 260000, false, true,
         3.0, 0, 10000, 0},
        {"automatic with the maximum near the start", kAuto, 100, Index,
         [](std::int32_t i) { return i <= 5 ? i : 5.0 - 0.01 * i; }, 0, 99, false, false, 0, 0, 99, 49},
        {"automatic where every window falls three times", kAuto, 120, Index, saw, 0, 119, false, false, 0, 0, 119, 59},
        {"two-point chord", kTwoPoint, 41, Index, Line3, 2, 12, false, true, 3.0, 2, 12, 7},
    };
    for (const SlopeCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Set for every row, since the fixture keeps the direction and a compression row would
        // otherwise leave -1 to the next.
        m_queries.m_direction = row.compression ? -1 : 1;
        curve(row.count, row.x, row.y);
        SlopeSuperCoefficient slope(24, 24, row.algorithm);
        scope(slope, row.first, row.last);
        compute(slope);
        EXPECT_EQ(hasResult(slope), row.found);
        if (row.found) {
            EXPECT_NEAR(value(slope), row.slope, 1e-4);
        }
        const double start = slope.getStartResultIndex();
        const double end = slope.getEndResultIndex();
        // The start of an automatic window is left open, as many windows on a straight line fit
        // equally well; its length and midpoint are checked instead. A window from 0 to 19 must
        // report 9.
        if (row.algorithm == kAuto && row.found) {
            EXPECT_EQ(end - start, row.endIndex);
            EXPECT_EQ(slope.getResultIndex(), std::trunc((start + end) / 2));
        } else {
            EXPECT_EQ(start, row.startIndex);
            EXPECT_EQ(end, row.endIndex);
            EXPECT_EQ(slope.getResultIndex(), row.resultIndex);
        }
    }
}

TEST_F(SlopePointTest, TwoPointAtOneXKeepsTheMidpointWithoutAValue) {
    // Samples 0 to 9 share x = 4, so the chord from 2 to 8 is upright. Its midpoint is still
    // expected, with y = (7 + 25) / 2 = 16.
    curve(41, [](std::int32_t i) { return i < 10 ? 4.0 : i; }, Line3);
    SlopeSuperCoefficient slope(24, 24, kTwoPoint);
    scope(slope, 2, 8);
    compute(slope);
    EXPECT_FALSE(hasResult(slope));
    EXPECT_DOUBLE_EQ(slope.getResultPosition().x, 4.0);
    EXPECT_DOUBLE_EQ(slope.getResultPosition().y, (Line3(2) + Line3(8)) / 2.0);
}

struct TangentCase {
    const char* name;
    std::int32_t leg;
    double load;
    bool found;
    double first;
    double last;
    std::int32_t legAfter;
};

TEST_F(SlopePointTest, TangentWindowAroundTheBoundCrossing) {
    // Nine points at sample 50 reach 4 to each side, 46 to 54; 100 points at sample 100 take 50
    // before and 49 after, 50 to 149. At sample 3 a length of 9 would begin at -1, so both indexes
    // stay -1.
    const TangentCase cases[] = {
        {"no length gives 9 points", 0, Line3(50), true, 46, 54, 0},
        {"150 is cut to 100 and stored back", 150, Line3(100), true, 50, 149, 100},
        {"a window starting before the run", 9, Line3(3), false, -1, -1, 9},
    };
    for (const TangentCase& row : cases) {
        SCOPED_TRACE(row.name);
        curve(200, Index, Line3);
        SlopeSuperCoefficient slope(24, 24, kTangent);
        slope.setLegLengthSamples(row.leg);
        bound(slope, 1, row.load);
        compute(slope);
        EXPECT_EQ(hasResult(slope), row.found);
        if (row.found) {
            EXPECT_NEAR(value(slope), 3.0, 1e-4);
        }
        EXPECT_EQ(slope.getStartResultIndex(), row.first);
        EXPECT_EQ(slope.getEndResultIndex(), row.last);
        EXPECT_EQ(slope.getLegLengthSamples(), row.legAfter);
    }
}

TEST_F(SlopePointTest, FitTangentAndChordFollowANoisyLine) {
    // The fixed seed repeats the noise for a given standard library; another may draw other
    // values, because the standard leaves the method of normal_distribution open.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.05);
    std::vector<double> jitter(2000);
    for (double& value : jitter)
        value = noise(random);
    curve(2000, [](std::int32_t i) { return 0.01 * i; }, [&jitter](std::int32_t i) { return 25.0 * 0.01 * i + jitter[i]; });
    for (const std::wstring& algorithm : {kFit, kTangent, kTwoPoint}) {
        SCOPED_TRACE(std::string(algorithm.begin(), algorithm.end()));
        SlopeSuperCoefficient slope(24, 24, algorithm);
        scope(slope, 100, 1900);
        if (algorithm == kTangent) {
            slope.setLegLengthSamples(100);
            // bound() clears the scopes first, so it replaces the 100 to 1900 set above. Load 250
            // is reached at x = 10, near sample 1000.
            bound(slope, 1, 25.0 * 10.0);
        }
        compute(slope);
        ASSERT_TRUE(hasResult(slope));
        // The fit has the whole scope to draw on; the tangent has 100 samples and the chord two
        // ends, so they get the wider tolerance.
        EXPECT_NEAR(value(slope), 25.0, algorithm == kFit ? 0.05 : 1.0);
    }
}

TEST_F(SlopePointTest, SlopeOnMassGraphsAndUnknownNames) {
    curve(41, Index, Line3);
    for (const std::int32_t kind : {36, 37}) {
        SlopeSuperCoefficient slope(kind, kind, kFit);
        scope(slope, 0, 40);
        compute(slope);
        EXPECT_FALSE(hasResult(slope));
        EXPECT_FALSE(slope.showsInBodyPasses(6));
        EXPECT_FALSE(slope.showsInBodyPasses(7));
    }
    SlopeSuperCoefficient fit(24, 24, kFit);
    EXPECT_TRUE(fit.showsInBodyPasses(2));
    EXPECT_FALSE(fit.showsInBodyPasses(3));
    EXPECT_EQ(fit.algorithmNames(), (std::vector<std::wstring>{kFit, kAuto, kTangent, kTwoPoint}));

    // An unknown name is accepted: it has no scopes or tolerances, yet reports the identifier of
    // the fit.
    SlopeSuperCoefficient other(24, 24, L"SlopeOtherAlgorithm");
    EXPECT_EQ(other.scopeCount(), 0);
    EXPECT_EQ(other.toleranceCount(), 0);
    EXPECT_EQ(other.getCoefficientId().text(), L"SuperCoefSlopeFit");
    SlopeSuperCoefficient tangent(28, 28, kTangent);
    EXPECT_EQ(tangent.scopeCount(), 1);
    EXPECT_EQ(tangent.resultType(), 4);
    EXPECT_EQ(tangent.getCoefficientId().text(), L"SuperCoefSlopeTangent");
}

TEST_F(SlopePointTest, LinearRegionNeedsSixtyPointsAndLogsItsPeak) {
    CurveSeries series;
    // The 59 points must be refused without a log line, which is checked before the next call
    // writes one.
    for (std::int32_t i = 0; i < 59; ++i)
        series.push_back({0.001 * i, 0.001 * i * 200.0});
    double slope = 0.0;
    SeriesPoint mean;
    std::int32_t first = 0;
    std::int32_t last = 0;
    EXPECT_FALSE(FindLinearRegionSlope(series, slope, mean, first, last));
    EXPECT_TRUE(m_log.lines.empty());

    // An elastic line of 200 to sample 600, then a plateau rising slowly.
    series.clear();
    for (std::int32_t i = 0; i < 1000; ++i) {
        const double x = 0.001 * i;
        series.push_back({x, i <= 600 ? 200.0 * x : 120.0 + 5.0 * (x - 0.6)});
    }
    ASSERT_TRUE(FindLinearRegionSlope(series, slope, mean, first, last));
    EXPECT_NEAR(slope, 200.0, 1e-3);
    // Integer division makes this 62 samples. The logged peak is the last sample, x = 0.999: 120 +
    // 5 * 0.399 = 121.995.
    EXPECT_EQ(last - first, 999 / 16);
    EXPECT_TRUE(logged(L"basic data.  smaxi: 999  smax: 121.995\n"));
}

} // namespace
