#include "SlopeLiteralSearches.h"
#include "SlopePointFixture.h"
#include "SlopeSuperCoefficient.h"
#include "SlopeWindowSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace {

// Load over distance of a tensile test: elastic to a tenth, hardening to the peak at four fifths, then
// the fall to the break.
double TensileLoad(double t) {
    if (t <= 0.1)
        return 40000.0 * t;
    if (t <= 0.8)
        return 4000.0 + 1428.0 * (t - 0.1);
    return 5000.0 - 20000.0 * (t - 0.8);
}

CurveSeries Series(std::int32_t count, const std::function<SeriesPoint(std::int32_t)>& point) {
    CurveSeries series;
    for (std::int32_t i = 0; i < count; ++i)
        series.push_back(point(i));
    return series;
}

CurveSeries Tensile(std::int32_t count, double noise) {
    std::mt19937 random(7);
    std::normal_distribution<double> jitter(0.0, noise);
    return Series(count, [&](std::int32_t i) {
        const double t = static_cast<double>(i) / count;
        return SeriesPoint{0.1 * t, TensileLoad(t) + (noise > 0.0 ? jitter(random) : 0.0)};
    });
}

struct CurveFamily {
    const char* name;
    CurveSeries series;
};

std::vector<CurveFamily> Families() {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    return {
        {"clean tensile", Tensile(2400, 0.0)},
        {"noisy tensile", Tensile(2400, 2.0)},
        {"very noisy tensile", Tensile(2400, 60.0)},
        {"plastic hardening", Series(2000, [](std::int32_t i) { return SeriesPoint{i * 0.01, 300.0 * std::pow(i * 0.01 + 0.001, 0.2)}; })},
        {"plateaus", Series(2000, [](std::int32_t i) { return SeriesPoint{i * 1.0, 10.0 * ((i / 150) % 2 == 0 ? i / 150 * 150 : i)}; })},
        // Newtons over millimetres: steep, and near-vertical where the distance barely moves.
        {"steep mixed units", Series(2000, [](std::int32_t i) { return SeriesPoint{1e-5 * i, 4e4 * 1e-5 * i + 1e-3 * (i % 7)}; })},
        {"near vertical", Series(2000, [](std::int32_t i) { return SeriesPoint{1e-7 * (i % 5) + 1e-9 * i, 5.0 * i}; })},
        {"large offset small spread", Series(2000, [&](std::int32_t i) {
             return SeriesPoint{1000.0 + 1e-4 * i, 5000.0 + 0.02 * i + 1e-3 * unit(random)};
         })},
        // Integer points mirrored about each window's middle: many windows fit exactly alike.
        {"integer symmetric ties", Series(2000, [](std::int32_t i) { return SeriesPoint{i * 1.0, i * 2.0 + ((i % 4 == 1) ? 3.0 : (i % 4 == 3 ? -3.0 : 0.0))}; })},
        {"integer zigzag", Series(2000, [](std::int32_t i) { return SeriesPoint{i * 1.0, (i % 2) * 1.0 + i / 2}; })},
        // Four rises of 5, then three falls of 1, over and over: every window of 19 falls three times.
        {"falls everywhere", Series(2000, [](std::int32_t i) { return SeriesPoint{i * 1.0, (i / 8) * 18.0 + (i % 8 <= 4 ? 5.0 * (i % 8) : 24.0 - i % 8)}; })},
        // A rise that falls three times every 47 samples, ever steeper: the short windows fit between the
        // falls, the long ones always hold one.
        {"falls now and then", Series(2000, [](std::int32_t i) {
             const std::int32_t r = i % 47;
             return SeriesPoint{i * 1.0, 85.0 * (i / 47) + (r <= 43 ? 2.0 * r : 86.0 - (r - 43)) + 1e-4 * i * i};
         })},
        {"falling only", Series(1500, [](std::int32_t i) { return SeriesPoint{i * 1.0, 5000.0 - i * 3.0}; })},
        {"flat", Series(1500, [](std::int32_t i) { return SeriesPoint{i * 1.0, 7.0}; })},
        {"random walk", Series(2000, [&](std::int32_t i) { return SeriesPoint{i * 0.5, 100.0 + i * 0.3 + 20.0 * unit(random)}; })},
        // A clean steep line across zero distance, one sample a hair off it: the windows about it hold
        // floats of very different size, whose sums round.
        {"steep line across zero", Series(2000, [](std::int32_t i) {
             return SeriesPoint{1e-5 * (i - 300) + 1e-13, 100.0 + 0.4 * i};
         })},
    };
}

struct Scope {
    double from; // as parts of the series
    double to;
    std::int32_t length;
};

const Scope kScopes[] = {{0.0, 1.0, 19}, {0.0, 1.0, 96}, {0.05, 0.6, 40}, {0.3, 0.35, 19}, {0.0, 0.02, 19}, {0.5, 0.4, 19}};

std::int32_t At(const CurveSeries& series, double part) { return static_cast<std::int32_t>(part * series.size()); }

using WindowSearch = void (*)(std::int32_t, std::int32_t, std::int32_t, const CurveSeries&, std::int32_t&,
                              std::int32_t&);
struct SearchPair {
    const char* name;
    WindowSearch fast;
    WindowSearch literal;
};
const SearchPair kSearches[] = {{"steepest", FindSteepestFitWindow, LiteralSteepestFitWindow},
                                {"modulus", FindModulusWindow, LiteralModulusWindow}};

TEST(SlopeWindowSearchTest, BothSearchesMatchTheFitOfEveryWindow) {
    std::int32_t won = 0;
    for (const SearchPair& search : kSearches)
        for (const CurveFamily& family : Families())
            for (const Scope& scope : kScopes) {
                SCOPED_TRACE(std::string(search.name) + ", " + family.name + " from " + std::to_string(scope.from) +
                             " length " + std::to_string(scope.length));
                const std::int32_t from = At(family.series, scope.from);
                const std::int32_t to = At(family.series, scope.to);
                std::int32_t a = -1, b = -1, ra = -1, rb = -1;
                search.fast(from, to, scope.length, family.series, a, b);
                search.literal(from, to, scope.length, family.series, ra, rb);
                EXPECT_EQ(a, ra);
                EXPECT_EQ(b, rb);
                won += rb != 0 ? 1 : 0;
            }
    // Most cases find a window, some find none.
    EXPECT_GT(won, 60);
    EXPECT_LT(won, 2 * 16 * 6);
}

// The automatic slope of the run, computed with the fast search, against the reference window refitted
// as the slope result refits it: the same index fields, value and position.
TEST_F(SlopePointTest, AutomaticSlopeKeepsTheResultsOfTheReferenceSearch) {
    std::mt19937 random(5);
    std::normal_distribution<double> jitter(0.0, 3.0);
    std::vector<double> noise(1200);
    for (double& value : noise)
        value = jitter(random);
    struct Row {
        const char* name;
        std::int32_t count;
        std::function<double(std::int32_t)> x;
        std::function<double(std::int32_t)> y;
    };
    const Row rows[] = {
        {"noisy tensile", 1200, [](std::int32_t i) { return 1e-4 * i; },
         [&](std::int32_t i) { return TensileLoad(i / 1200.0) + noise[static_cast<std::size_t>(i)]; }},
        {"integer symmetric ties", 1000, [](std::int32_t i) { return 1.0 * i; },
         [](std::int32_t i) { return i * 2.0 + ((i % 4 == 1) ? 3.0 : (i % 4 == 3 ? -3.0 : 0.0)); }},
        {"falls everywhere", 500, [](std::int32_t i) { return 1.0 * i; },
         [](std::int32_t i) { return (i / 8) * 18.0 + (i % 8 <= 4 ? 5.0 * (i % 8) : 24.0 - i % 8); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        curve(row.count, row.x, row.y);
        SlopeSuperCoefficient slope(24, 24, L"SlopeAutoAlgorithm");
        scope(slope, 0, row.count - 1);
        compute(slope);

        const CurveSeries series = Series(row.count, [&](std::int32_t i) {
            return SeriesPoint{static_cast<float>(row.x(i)), static_cast<float>(row.y(i))};
        });
        const std::int32_t length = std::max((row.count - 1) / 25, 19);
        std::int32_t a = 0;
        std::int32_t b = 0;
        LiteralSteepestFitWindow(0, row.count - 1, length, series, a, b);
        ASSERT_EQ(hasResult(slope), b != 0);
        if (b == 0)
            continue;
        std::vector<float> x;
        std::vector<float> y;
        for (std::int32_t i = a; i < b; ++i) {
            x.push_back(static_cast<float>(series[static_cast<std::size_t>(i)].x));
            y.push_back(static_cast<float>(series[static_cast<std::size_t>(i)].y));
        }
        double expected = 0.0;
        double meanX = 0.0;
        double meanY = 0.0;
        ASSERT_TRUE(FitLineSlopeTrimmed(length, x.data(), y.data(), expected, meanX, meanY));
        EXPECT_EQ(slope.getStartResultIndex(), a);
        EXPECT_EQ(slope.getEndResultIndex(), b);
        EXPECT_EQ(slope.getResultIndex(), (a + b) / 2);
        // The value text as the slope result writes the reference's slope.
        CoefficientField text = *slope.valueHolder();
        text.setDouble(expected);
        EXPECT_EQ(slope.valueHolder()->toWideString(), text.toWideString());
        EXPECT_EQ(slope.getResultPosition().x, meanX);
        EXPECT_EQ(slope.getResultPosition().y, meanY);
    }
}

} // namespace
