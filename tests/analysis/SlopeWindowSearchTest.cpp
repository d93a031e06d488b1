#include "LineFit.h"
#include "SlopeLiteralSearches.h"
#include "SlopePointFixture.h"
#include "SlopeSuperCoefficient.h"
#include "SlopeWindowSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
        // Exact lines on a grid of whole numbers or binary fractions: every window ties exactly, and
        // all but one are left unfitted.
        {"whole-number line", Series(2000, [](std::int32_t i) { return SeriesPoint{i * 1.0, 3.0 * i - 700.0}; })},
        {"binary fraction line", Series(2000, [](std::int32_t i) { return SeriesPoint{i / 1024.0 - 0.5, 0.375 * i + 2048.0}; })},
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

// The fast window against the literal one: the same window, or two whose literal slopes agree to 1e-9
// (either may then be taken); the fast fit of the window the same as the literal fit to 1e-9.
::testing::AssertionResult SameWindow(const CurveSeries& series, std::int32_t length, std::int32_t a, std::int32_t b,
                                      std::int32_t ra, std::int32_t rb) {
    const auto close = [](double left, double right) {
        return std::fabs(left - right) <= 1e-9 * std::max(std::fabs(left), std::fabs(right));
    };
    if (a != ra || b != rb) {
        if (b == 0 || rb == 0 || b - a != length)
            return ::testing::AssertionFailure() << "window " << a << ".." << b << ", literal " << ra << ".." << rb;
        const LiteralFit ours = LiteralWindowFit(series, a, length);
        const LiteralFit theirs = LiteralWindowFit(series, ra, length);
        if (!ours.fitted || !close(ours.slope, theirs.slope))
            return ::testing::AssertionFailure() << "window " << a << " slope " << ours.slope << ", literal window "
                                                 << ra << " slope " << theirs.slope;
    }
    if (b == 0)
        return ::testing::AssertionSuccess();
    std::vector<float> x, y;
    for (std::int32_t i = a; i < b; ++i) {
        x.push_back(static_cast<float>(series[static_cast<std::size_t>(i)].x));
        y.push_back(static_cast<float>(series[static_cast<std::size_t>(i)].y));
    }
    double slope = 0.0, meanX = 0.0, meanY = 0.0;
    const LiteralFit literal = LiteralWindowFit(series, a, length);
    if (!FitLineSlopeTrimmed(length, x.data(), y.data(), slope, meanX, meanY) || !close(slope, literal.slope) ||
        !close(meanX, literal.meanX) || !close(meanY, literal.meanY) ||
        !close(meanY - slope * meanX, literal.meanY - literal.slope * literal.meanX))
        return ::testing::AssertionFailure() << "fit of window " << a << ": slope " << slope << " literal "
                                             << literal.slope;
    return ::testing::AssertionSuccess();
}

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
                EXPECT_TRUE(SameWindow(family.series, scope.length, a, b, ra, rb));
                won += rb != 0 ? 1 : 0;
            }
    // Most cases find a window, some find none.
    EXPECT_GT(won, 60);
    EXPECT_LT(won, 2 * 18 * 6);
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


// A curve of one of the families the searches meet, of 2 to `longest` points (most of them short), from
// its own seed.
CurveSeries GeneratedCurve(std::uint32_t seed, std::int32_t longest) {
    std::mt19937 random(seed);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const std::int32_t count = static_cast<std::int32_t>(std::exp(uniform(std::log(2.0), std::log(longest + 0.5))));
    const std::int32_t family = static_cast<std::int32_t>(random() % 9);
    const double scaleX = std::pow(10.0, uniform(-5.0, 2.0));
    const double scaleY = std::pow(10.0, uniform(-2.0, 4.0));
    const double offsetX = random() % 3 == 0 ? scaleX * uniform(-1e4, 1e4) : 0.0;
    const double offsetY = random() % 3 == 0 ? scaleY * uniform(-1e3, 1e3) : 0.0;
    const double noise = random() % 3 == 0 ? 0.0 : scaleY * std::pow(10.0, uniform(-6.0, -1.0));
    const double elastic = uniform(0.05, 0.5);
    const std::int32_t period = 5 + static_cast<std::int32_t>(random() % 200);
    const double sign = random() % 5 == 0 ? -1.0 : 1.0;
    std::normal_distribution<double> jitter(0.0, 1.0);
    CurveSeries series;
    for (std::int32_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        double y = 0.0;
        switch (family) {
        case 0: // tensile: elastic, hardening, fall
            y = t <= elastic ? t / elastic : t <= 0.85 ? 1.0 + 0.3 * (t - elastic) : 1.0 + 0.3 * (0.85 - elastic) - 4.0 * (t - 0.85);
            break;
        case 1: // plateaus
            y = std::floor(t * count / period) * 0.1 + ((i / period) % 2 == 0 ? 0.0 : 0.1 * (i % period) / period);
            break;
        case 2: // steps
            y = t + ((i / period) % 3 == 0 ? 0.5 : 0.0);
            break;
        case 3: // a straight line: every window ties
            y = t;
            break;
        case 4: // integer points mirrored in each window: exact ties
            y = 2.0 * i + (i % 4 == 1 ? 3.0 : i % 4 == 3 ? -3.0 : 0.0);
            break;
        case 5: // random walk
            y = (series.empty() ? 0.0 : (series.back().y - offsetY) / scaleY) + uniform(-0.5, 1.0) / count;
            break;
        case 6: // rising ever more steeply, then falling
            y = t < 0.7 ? t * t * t : 0.343 - (t - 0.7);
            break;
        case 7: // zigzag of integer size
            y = (i % 2) * 1.0 + i / 2;
            break;
        default: { // a line of whole numbers bent at the elastic limit: its windows tie exactly
            const std::int32_t knee = static_cast<std::int32_t>(elastic * count);
            y = i <= knee ? 3.0 * i : 3.0 * knee + (i - knee);
            break;
        }
        }
        const bool whole = family == 4 || family >= 7;
        const double x = whole ? static_cast<double>(i) : offsetX + scaleX * t;
        const double load = whole ? y : offsetY + sign * scaleY * y;
        series.push_back({x, load + (family >= 4 && family != 5 ? 0.0 : noise * jitter(random))});
    }
    return series;
}

// The differential test's curves: VANTREL_SLOPE_CURVES when set, else 10,000, in shards that run side by
// side. In the sanitizer build only one curve in 100 is up to 3000 points long, the others up to 200: the
// plain search costs about the cube of the length, and the whole set stays within a few seconds there. Curve
// c's seed comes from the base seed (VANTREL_SLOPE_SEED) and c alone; VANTREL_SLOPE_CURVE_SEED runs the
// one curve a failure names.
constexpr std::int32_t kCurveShards = 20;

std::int32_t LongestCurve([[maybe_unused]] std::uint32_t seed) {
#ifdef NDEBUG
    return 3000;
#else
    return seed % 100 == 0 ? 3000 : 200;
#endif
}

std::int32_t GeneratedCurveCount() {
    if (const char* text = std::getenv("VANTREL_SLOPE_CURVES"))
        return std::max(1, std::atoi(text));
    return 10000;
}

std::uint32_t CurveSeed(std::int32_t curve) {
    const char* base = std::getenv("VANTREL_SLOPE_SEED");
    std::seed_seq sequence{base ? static_cast<std::uint32_t>(std::atoll(base)) : 20260107u, static_cast<std::uint32_t>(curve)};
    std::uint32_t seed = 0;
    sequence.generate(&seed, &seed + 1);
    return seed;
}

// Both searches on one curve, as their callers call them and on parts of it with windows of their own,
// against the plain ones. The count of windows the plain searches found is added to `found`.
::testing::AssertionResult SearchesAgreeOn(std::uint32_t seed, std::int32_t longest, std::int32_t& found) {
    const CurveSeries series = GeneratedCurve(seed, longest);
    const std::int32_t count = static_cast<std::int32_t>(series.size());
    std::mt19937 pick(seed ^ 0x5bd1e995u);
    // As the automatic slope calls it, or a part of the curve with a window of its own.
    std::int32_t start = 0, end = count - 1, length = std::max((count - 1) / 25, 19);
    if (pick() % 3 == 0) {
        start = static_cast<std::int32_t>(pick() % static_cast<std::uint32_t>(count));
        end = start + static_cast<std::int32_t>(pick() % static_cast<std::uint32_t>(count - start + 1));
        length = 2 + static_cast<std::int32_t>(pick() % 60);
    }
    std::int32_t a = -1, b = -1, ra = -1, rb = -1;
    FindSteepestFitWindow(start, end, length, series, a, b);
    LiteralSteepestFitWindow(start, end, length, series, ra, rb);
    if (const ::testing::AssertionResult same = SameWindow(series, length, a, b, ra, rb); !same)
        return ::testing::AssertionFailure() << "steepest window " << same.message();
    found += rb != 0 ? 1 : 0;

    // As the linear region calls it: from a fifth of the way to the largest |y|.
    std::int32_t peak = 0;
    for (std::int32_t i = 1; i < count; ++i)
        if (std::fabs(series[static_cast<std::size_t>(i)].y) > series[static_cast<std::size_t>(peak)].y)
            peak = i;
    const std::int32_t width = pick() % 3 == 0 ? 2 + static_cast<std::int32_t>(pick() % 40) : std::max(peak / 16, 19);
    FindModulusWindow(peak / 5, count, width, series, a, b);
    LiteralModulusWindow(peak / 5, count, width, series, ra, rb);
    if (const ::testing::AssertionResult same = SameWindow(series, width, a, b, ra, rb); !same)
        return ::testing::AssertionFailure() << "modulus window " << same.message();
    found += rb != 0 ? 1 : 0;
    return ::testing::AssertionSuccess();
}

class GeneratedCurvesTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(GeneratedCurvesTest, BothSearchesPickTheLiteralWindow) {
    std::int32_t found = 0;
    if (const char* one = std::getenv("VANTREL_SLOPE_CURVE_SEED")) {
        const char* longest = std::getenv("VANTREL_SLOPE_CURVE_LONGEST");
        if (GetParam() == 0) {
            EXPECT_TRUE(SearchesAgreeOn(static_cast<std::uint32_t>(std::atoll(one)), longest ? std::atoi(longest) : 3000, found));
        }
        return;
    }
    const std::int32_t curves = GeneratedCurveCount();
    std::int32_t tried = 0;
    for (std::int32_t curve = GetParam(); curve < curves; curve += kCurveShards, ++tried) {
        const std::uint32_t seed = CurveSeed(curve);
        const std::int32_t longest = LongestCurve(seed);
        ASSERT_TRUE(SearchesAgreeOn(seed, longest, found))
            << "curve seed " << seed << " (VANTREL_SLOPE_CURVE_SEED=" << seed
            << " VANTREL_SLOPE_CURVE_LONGEST=" << longest << " runs it alone)";
    }
    // The families give windows and also curves without one.
    EXPECT_GT(found, tried / 4);
    EXPECT_LT(found, 2 * tried);
}

INSTANTIATE_TEST_SUITE_P(Shards, GeneratedCurvesTest, ::testing::Range(0, kCurveShards));

// The stretch the modulus window is searched in, from the rules alone. Every window of a stretch on a
// line through the origin at x = i fits the same slope, so the first window of the stretch is taken.
struct ModulusCase {
    const char* name;
    std::int32_t count;
    std::int32_t from;
    std::function<double(std::int32_t)> x;
    std::function<double(std::int32_t)> y;
    std::int32_t first; // the window found, of 4 points
};

TEST(SlopeWindowSearchTest, ModulusWindowLiesInTheSteepestChordStretch) {
    const ModulusCase cases[] = {
        // From 5 to 50 the fifths end at 15, 24, 33 and 42; all five chords rise by 1: the first stretch.
        {"chord tie", 51, 5, [](std::int32_t i) { return 1.0 * i; }, [](std::int32_t i) { return 1.0 * i; }, 5},
        // Fifths end at 12, 22, 31, 41. From 22 to 31 the distance goes out and back to within 1e-9: a
        // vertical chord, which counts as flat; the chords of slope 1 tie, the first stretch wins.
        {"vertical chord", 51, 2,
         [](std::int32_t i) { return i == 31 ? 22.0 + 5e-10 : i > 22 && i < 31 ? 22.0 + 0.5 * (i - 22) : 1.0 * i; },
         [](std::int32_t i) { return 1.0 * i; }, 2},
        // The largest load jumps up at the last point: no point before it passes the second fifth, so
        // the last three ends stay at the smallest point and the last stretch runs from it to the peak.
        {"no point above a fifth", 31, 2, [](std::int32_t i) { return 1.0 * i; },
         [](std::int32_t i) { return i == 30 ? 50.0 : 0.5 * i; }, 2},
    };
    for (const ModulusCase& row : cases) {
        SCOPED_TRACE(row.name);
        const CurveSeries series = Series(row.count, [&](std::int32_t i) { return SeriesPoint{row.x(i), row.y(i)}; });
        std::int32_t a = -1, b = -1;
        FindModulusWindow(row.from, row.count, 4, series, a, b);
        EXPECT_EQ(a, row.first);
        EXPECT_EQ(b, row.first + 4);
        LiteralModulusWindow(row.from, row.count, 4, series, a, b);
        EXPECT_EQ(a, row.first);
        EXPECT_EQ(b, row.first + 4);
    }
}

} // namespace
