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
#include <cstdio>
#include <limits>
#include <string>
#include <thread>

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

// The exact search, which short runs keep, on every family whatever its length.
TEST(SlopeWindowSearchTest, BothSearchesMatchTheFitOfEveryWindow) {
    SetExactSlopeSearchWork(std::numeric_limits<std::int64_t>::max());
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
    SetExactSlopeSearchWork(-1);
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


// The families of the differential test's curves.
enum class Family { kClean, kNoiseSmall, kNoiseLarge, kSpikes, kOutliers, kPlateaus, kSteps, kTies, kOffsets, kPush, kOther, kCount };
const char* const kFamilyNames[] = {"clean tensile", "noisy tensile 0.01", "noisy tensile 2", "spikes", "outliers",
                                    "plateaus", "steps", "ties", "offsets", "push tests", "other shapes"};
// Families the degenerate criterion must never class as degenerate.
bool NeverDegenerate(Family family) {
    return family <= Family::kOutliers || family == Family::kPush;
}

// Load in newtons over distance in millimetres of a tensile test: elastic to `elastic` of the run,
// hardening to the peak at 0.85, then the fall to the break.
double TensileShape(double t, double elastic) {
    if (t <= elastic)
        return 4000.0 * t / elastic;
    if (t <= 0.85)
        return 4000.0 + 1000.0 * (t - elastic) / (0.85 - elastic);
    return 5000.0 - 20000.0 * (t - 0.85);
}

struct GeneratedRun {
    Family family;
    CurveSeries series;
};

// A curve of one of the families the searches meet, of 2 to `longest` points (most of them short, from
// `shortest` up), from its own seed.
GeneratedRun GeneratedCurve(std::uint32_t seed, std::int32_t shortest, std::int32_t longest) {
    std::mt19937 random(seed);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const std::int32_t count =
        static_cast<std::int32_t>(std::exp(uniform(std::log(shortest + 0.0), std::log(longest + 0.5))));
    const auto family = static_cast<Family>(random() % static_cast<std::uint32_t>(Family::kCount));
    const double travel = std::pow(10.0, uniform(-1.0, 2.0)); // millimetres over the run
    const double elastic = uniform(0.05, 0.3);
    const std::int32_t period = 5 + static_cast<std::int32_t>(random() % 200);
    const std::int32_t shape = static_cast<std::int32_t>(random() % 4);
    const double offsetX = family == Family::kOffsets ? std::pow(10.0, uniform(1.0, 4.0)) : 0.0;
    const double offsetY = family == Family::kOffsets && random() % 2 == 0 ? uniform(-2e4, 2e4) : 0.0;
    std::normal_distribution<double> jitter(0.0, 1.0);
    CurveSeries series;
    for (std::int32_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        double x = travel * t;
        double y = TensileShape(t, elastic);
        switch (family) {
        case Family::kClean:
            break;
        case Family::kNoiseSmall:
            y += 0.01 * jitter(random);
            break;
        case Family::kNoiseLarge:
            y += 2.0 * jitter(random);
            break;
        case Family::kSpikes: // single samples a few percent of the load off, one in 50 to 250, the rest a little noisy
            y += 0.01 * jitter(random) + (i % (45 + period) == period / 2 ? (i % 2 == 0 ? 200.0 : -150.0) : 0.0);
            break;
        case Family::kOutliers: // one sample in a hundred off in load by up to a fifth, or in distance by a few samples' travel
            y += 0.5 * jitter(random);
            if (random() % 100 < 1) {
                if (random() % 2 == 0)
                    y *= uniform(0.8, 1.2);
                else
                    x += travel / count * uniform(-5.0, 5.0);
            }
            break;
        case Family::kPlateaus: // the load holds, then climbs again
            y = 100.0 * std::floor(t * count / period) + ((i / period) % 2 == 0 ? 0.0 : 100.0 * (i % period) / period);
            break;
        case Family::kSteps:
            y = 1000.0 * t + ((i / period) % 3 == 0 ? 500.0 : 0.0) + (shape == 0 ? 0.01 * jitter(random) : 0.0);
            break;
        case Family::kTies: // whole numbers: lines, mirrored points, zigzags and a bent line tie exactly
            x = i;
            y = shape == 0   ? 3.0 * i - 700.0
                : shape == 1 ? 2.0 * i + (i % 4 == 1 ? 3.0 : i % 4 == 3 ? -3.0 : 0.0)
                : shape == 2 ? (i % 2) * 1.0 + i / 2
                             : (i <= elastic * count ? 3.0 * i : 3.0 * std::floor(elastic * count) + (i - elastic * count));
            break;
        case Family::kOffsets: // a tensile curve or a stepped one far from zero distance and load
            y = shape == 0 ? 1000.0 * t + ((i / period) % 3 == 0 ? 500.0 : 0.0) : y + 0.01 * jitter(random);
            x += offsetX;
            y += offsetY;
            break;
        case Family::kPush: // a compression: a soft start, a stiff rise to the end; load and distance of either sign
            y = (t < elastic ? 500.0 * t * t / (elastic * elastic) : 500.0 + 8000.0 * (t - elastic)) +
                (shape % 2 == 0 ? 0.01 : 2.0) * jitter(random);
            if (shape >= 2) {
                x = -x;
                y = -y;
            }
            break;
        default: // a random walk, a rise ever steeper, a power law
            y = shape == 0   ? (series.empty() ? 0.0 : series.back().y) + uniform(-0.5, 1.0) * 1000.0 / count
                : shape == 1 ? (t < 0.7 ? 1e4 * t * t * t : 3430.0 - 1e4 * (t - 0.7))
                             : 300.0 * std::pow(t + 0.001, 0.2);
            break;
        }
        series.push_back({x, y});
    }
    return {family, series};
}

// A window whose slope is ill-conditioned by its own points: its trimmed line stands within about 7
// degrees of the vertical in the window's own scale (the line's slope times the kept points' spread of
// distance over their spread of load is above 8; a line that follows its points comes out near 1, the
// long windows across load steps at 6 to 1,500), over more than 256 points or over fewer distinct
// single-precision distances than a quarter of its points. The load there steps, or stands in a few
// distance columns, while the distance creeps on, and which points the trimming keeps turns the line
// anywhere near the vertical: the slopes of neighbouring windows scatter over orders of magnitude and
// change sign. A shorter window of distinct distances stands as steep on its noise or on one outlier
// alone (noisy tensile curves, outliers), and its fit is held to the literal's like any other's.
bool IllConditioned(const CurveSeries& series, std::int32_t first, std::int32_t length) {
    std::vector<float> x, y;
    for (std::int32_t i = first; i < first + length; ++i) {
        x.push_back(static_cast<float>(series[static_cast<std::size_t>(i)].x));
        y.push_back(static_cast<float>(series[static_cast<std::size_t>(i)].y));
    }
    std::vector<float> distances = x;
    std::sort(distances.begin(), distances.end());
    const bool columns = 4 * (std::unique(distances.begin(), distances.end()) - distances.begin()) < length;
    double slope = 0.0, meanX = 0.0, meanY = 0.0;
    if ((length <= 256 && !columns) || !FitLineSlopeTrimmed(length, x.data(), y.data(), slope, meanX, meanY))
        return false;
    // The fit leaves the points it kept first.
    const std::int32_t kept = length - length / 10;
    double sxx = 0.0, syy = 0.0;
    for (std::int32_t k = 0; k < kept; ++k) {
        sxx += (x[static_cast<std::size_t>(k)] - meanX) * (x[static_cast<std::size_t>(k)] - meanX);
        syy += (y[static_cast<std::size_t>(k)] - meanY) * (y[static_cast<std::size_t>(k)] - meanY);
    }
    return syy > 0.0 && std::fabs(slope) * std::sqrt(sxx / syy) > 8.0;
}

// How far the slope of the window found lies from the literal's, as a part of the literal's; 0 when
// neither finds one. Broken where one finds a window and the other none, or ours does not rise; on a
// degenerate curve only where ours does not rise, or finds none where the literal finds one.
struct Comparison {
    bool degenerate = false;
    bool broken = false;
    double difference = 0.0;
};

Comparison Compare(const CurveSeries& series, std::int32_t length, std::int32_t a, std::int32_t b, std::int32_t ra,
                   std::int32_t rb) {
    Comparison result;
    result.degenerate = (b != 0 && IllConditioned(series, a, length)) || (rb != 0 && IllConditioned(series, ra, length));
    if (b == 0) {
        result.broken = rb != 0;
        return result;
    }
    std::vector<float> x, y;
    for (std::int32_t i = a; i < b; ++i) {
        x.push_back(static_cast<float>(series[static_cast<std::size_t>(i)].x));
        y.push_back(static_cast<float>(series[static_cast<std::size_t>(i)].y));
    }
    double slope = 0.0, meanX = 0.0, meanY = 0.0;
    const bool rises = b - a == length && FitLineSlopeTrimmed(length, x.data(), y.data(), slope, meanX, meanY) && slope > 0.0;
    result.broken = !rises || (!result.degenerate && rb == 0);
    if (rb != 0 && rises && !result.degenerate) {
        const double literal = LiteralWindowFit(series, ra, length).slope;
        result.difference = std::fabs(slope - literal) / std::fabs(literal);
    }
    return result;
}

// The differences of one family's searches, by bounds, and its searches that were degenerate.
struct Distribution {
    static constexpr double kBounds[] = {0.0, 1e-12, 1e-9, 1e-6, 1e-5, 1e-4, 1e-3};
    std::int64_t within[std::size(kBounds)] = {};
    std::int64_t beyond = 0;
    std::int64_t searches = 0;
    std::int64_t degenerate = 0;
    std::int64_t broken = 0;
    double largest = 0.0;
    void merge(const Distribution& other) {
        searches += other.searches;
        degenerate += other.degenerate;
        beyond += other.beyond;
        broken += other.broken;
        largest = std::max(largest, other.largest);
        for (std::size_t k = 0; k < std::size(kBounds); ++k)
            within[k] += other.within[k];
    }
    void add(const Comparison& comparison) {
        ++searches;
        broken += comparison.broken ? 1 : 0;
        if (comparison.degenerate) {
            ++degenerate;
            return;
        }
        largest = std::max(largest, comparison.difference);
        for (std::size_t k = 0; k < std::size(kBounds); ++k)
            if (comparison.difference <= kBounds[k]) {
                ++within[k];
                return;
            }
        ++beyond;
    }
    std::int64_t over(double bound) const {
        std::int64_t count = beyond;
        for (std::size_t k = std::size(kBounds); k-- > 0 && kBounds[k] >= bound * 1.0000001;)
            count += within[k];
        return count;
    }
};

// Both searches on one curve as their callers call them (or, for one curve in three, the steepest over a
// part of it with a window of its own), against the literal ones; true where either was degenerate.
bool CompareOn(const GeneratedRun& run, std::mt19937& pick, Distribution& steepest, Distribution& modulus,
               std::string& failures, std::uint32_t seed) {
    const CurveSeries& series = run.series;
    const std::int32_t count = static_cast<std::int32_t>(series.size());
    std::int32_t start = 0, end = count - 1, length = std::min(std::max((count - 1) / 25, 19), 10000);
    if (pick() % 3 == 0) {
        start = static_cast<std::int32_t>(pick() % static_cast<std::uint32_t>(count));
        end = start + static_cast<std::int32_t>(pick() % static_cast<std::uint32_t>(count - start + 1));
        length = 2 + static_cast<std::int32_t>(pick() % 60);
    }
    const auto note = [&](const char* search, const Comparison& comparison, bool degenerate, std::int32_t a,
                          std::int32_t ra) {
        const bool never = NeverDegenerate(run.family) && comparison.degenerate;
        if (never || comparison.broken || (!degenerate && comparison.difference > 1e-4))
            failures += std::string(search) + " " + kFamilyNames[static_cast<int>(run.family)] + " seed " +
                        std::to_string(seed) + ": window " + std::to_string(a) + ", literal " + std::to_string(ra) +
                        ", difference " + std::to_string(comparison.difference) + (never ? ", degenerate" : "") +
                        (comparison.broken ? ", broken" : "") + "\n";
    };
    std::int32_t a = -1, b = -1, ra = -1, rb = -1;
    FindSteepestFitWindow(start, end, length, series, a, b);
    LiteralSteepestFitWindow(start, end, length, series, ra, rb);
    Comparison comparison = Compare(series, length, a, b, ra, rb);
    steepest.add(comparison);
    note("steepest", comparison, comparison.degenerate, a, ra);

    std::int32_t peak = 0;
    for (std::int32_t i = 1; i < count; ++i)
        if (std::fabs(series[static_cast<std::size_t>(i)].y) > series[static_cast<std::size_t>(peak)].y)
            peak = i;
    const std::int32_t width = std::max(peak / 16, 19);
    FindModulusWindow(peak / 5, count, width, series, a, b);
    LiteralModulusWindow(peak / 5, count, width, series, ra, rb);
    const bool degenerate = comparison.degenerate;
    comparison = Compare(series, width, a, b, ra, rb);
    modulus.add(comparison);
    note("modulus", comparison, comparison.degenerate, a, ra);
    return degenerate || comparison.degenerate;
}

std::uint32_t CurveSeed(std::int32_t curve, std::uint32_t base) {
    const char* text = std::getenv("VANTREL_SLOPE_SEED");
    std::seed_seq sequence{text ? static_cast<std::uint32_t>(std::atoll(text)) : base, static_cast<std::uint32_t>(curve)};
    std::uint32_t seed = 0;
    sequence.generate(&seed, &seed + 1);
    return seed;
}

// The ranked searches (the exact one left to no run) against the literal ones on generated curves, on
// three threads; prints each family's differences and fails beyond the ruling: on curves whose windows
// are well conditioned, within 1e-4 on 99.9% and 1e-3 on all, the same runs finding a window; on the
// others a rising window wherever the literal finds one; tensile curves, spikes, outliers and push tests
// never degenerate, and at most 5% of all curves.
void ExpectRankedSearchesAgree(std::int32_t curves, std::uint32_t base, const std::function<std::int32_t(std::uint32_t)>& longest,
                               std::int32_t shortest) {
    SetExactSlopeSearchWork(0);
    constexpr std::size_t kFamilies = static_cast<std::size_t>(Family::kCount);
    constexpr std::int32_t kThreads = 3;
    std::vector<Distribution> steepest(kFamilies * kThreads), modulus(kFamilies * kThreads);
    // Each family's curves and those of them that were degenerate.
    std::vector<std::int64_t> generated(kFamilies * kThreads), degenerate(kFamilies * kThreads);
    std::vector<std::string> failures(kThreads);
    std::vector<std::thread> threads;
    for (std::int32_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (std::int32_t curve = t; curve < curves; curve += kThreads) {
                const std::uint32_t seed = CurveSeed(curve, base);
                const GeneratedRun run = GeneratedCurve(seed, shortest, longest(seed));
                std::mt19937 pick(seed ^ 0x5bd1e995u);
                const std::size_t at = static_cast<std::size_t>(t) * kFamilies + static_cast<std::size_t>(run.family);
                ++generated[at];
                degenerate[at] += CompareOn(run, pick, steepest[at], modulus[at], failures[static_cast<std::size_t>(t)], seed) ? 1 : 0;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    SetExactSlopeSearchWork(-1);

    Distribution all;
    std::int64_t curvesAll = 0, degenerateAll = 0, degenerateNever = 0;
    std::printf("%-20s %6s %6s\n", "family", "curves", "degen");
    for (std::size_t f = 0; f < kFamilies; ++f) {
        std::int64_t curvesOf = 0, degenerateOf = 0;
        for (std::size_t t = 0; t < static_cast<std::size_t>(kThreads); ++t) {
            curvesOf += generated[t * kFamilies + f];
            degenerateOf += degenerate[t * kFamilies + f];
        }
        std::printf("%-20s %6lld %6lld\n", kFamilyNames[f], static_cast<long long>(curvesOf),
                    static_cast<long long>(degenerateOf));
        curvesAll += curvesOf;
        degenerateAll += degenerateOf;
        degenerateNever += NeverDegenerate(static_cast<Family>(f)) ? degenerateOf : 0;
    }
    std::printf("%-20s %6lld %6lld\n\n", "all", static_cast<long long>(curvesAll), static_cast<long long>(degenerateAll));
    // The relative differences of the searches that were not degenerate.
    std::printf("%-20s %-9s %8s %6s", "family", "search", "searches", "degen");
    for (const double bound : Distribution::kBounds)
        std::printf(" %7s%.0e", "<=", bound);
    std::printf(" %8s %10s %6s\n", ">1e-3", "largest", "broken");
    for (std::size_t f = 0; f < kFamilies; ++f)
        for (auto* distributions : {&steepest, &modulus}) {
            Distribution sum;
            for (std::size_t t = 0; t < static_cast<std::size_t>(kThreads); ++t)
                sum.merge((*distributions)[t * kFamilies + f]);
            std::printf("%-20s %-9s %8lld %6lld", kFamilyNames[f], distributions == &steepest ? "steepest" : "modulus",
                        static_cast<long long>(sum.searches), static_cast<long long>(sum.degenerate));
            for (const std::int64_t within : sum.within)
                std::printf(" %9lld", static_cast<long long>(within));
            std::printf(" %8lld %10.3g %6lld\n", static_cast<long long>(sum.beyond), sum.largest,
                        static_cast<long long>(sum.broken));
            all.merge(sum);
        }
    std::fflush(stdout);
    std::string named;
    for (const std::string& part : failures)
        named += part;
    const std::int64_t conditioned = all.searches - all.degenerate;
    EXPECT_EQ(all.broken, 0) << named;
    EXPECT_EQ(degenerateNever, 0) << named;
    EXPECT_EQ(all.beyond, 0) << named;
    EXPECT_LE(all.over(1e-4) * 1000, conditioned) << named;
    EXPECT_LE(degenerateAll * 20, curvesAll);
}

// 10,000 curves of 2 to 3000 points. In the sanitizer build one curve in 100 is up to 3000 points long, the
// others up to 200: the literal search costs about the cube of the length. VANTREL_SLOPE_SEED changes the
// base seed; a failure names the curve's own seed.
TEST(SlopeWindowSearchTest, RankedSearchesFindTheLiteralSlopes) {
    ExpectRankedSearchesAgree(10000, 20260107u, []([[maybe_unused]] std::uint32_t seed) {
#ifdef NDEBUG
        return 3000;
#else
        return seed % 100 == 0 ? 3000 : 200;
#endif
    }, 2);
}

// A few hundred curves of 10,000 to 20,000 points, the automatic slope's window a few hundred points
// long: run by their own ctest entry in the optimised build only (VANTREL_SLOPE_LONG_CURVES=1).
TEST(SlopeWindowSearchTest, RankedSearchesFindTheLiteralSlopesOfLongRuns) {
    if (!std::getenv("VANTREL_SLOPE_LONG_CURVES"))
        GTEST_SKIP() << "the long runs have a ctest entry of their own";
    ExpectRankedSearchesAgree(300, 20261219u, [](std::uint32_t) { return 20000; }, 10000);
}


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
