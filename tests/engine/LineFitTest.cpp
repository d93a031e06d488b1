#include "LineFit.h"
#include "PlainTrimmedFit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

struct Points {
    std::vector<float> x;
    std::vector<float> y;
    std::int32_t count() const { return static_cast<std::int32_t>(x.size()); }
};

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

TEST(LineFitTest, OrthogonalFitAndSlopeOnSpecialPointSets) {
    struct Case {
        const char* name;
        Points points;
        bool fits;
        double slope;
    };
    const Case cases[] = {
        {"exact line of slope 2", {{0, 1, 2, 3}, {1, 3, 5, 7}}, true, 2.0},
        {"vertical line", {{1, 1, 1}, {0, 1, 2}}, false, 0.0},
        {"horizontal line", {{0, 1, 2}, {5, 5, 5}}, false, 0.0},
        {"one point", {{1}, {1}}, false, 0.0},
        {"no point", {{}, {}}, false, 0.0},
        // A normal whose b is below 1e-12 but not zero: the sentinel slopes.
        {"nearly vertical rising", {{0, 0, 1, 1}, {0, 1e8f, 1, 1e8f + 8}}, true, 1e12},
        {"nearly vertical falling", {{1, 1, 0, 0}, {0, 1e8f, 1, 1e8f + 8}}, true, -1e12},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        double slope = -7.0;
        double meanX = -7.0;
        double meanY = -7.0;
        const bool fitted = FitLineSlope(test.points.count(), test.points.x.data(), test.points.y.data(), slope,
                                         meanX, meanY);
        ASSERT_EQ(fitted, test.fits);
        if (!fitted) {
            EXPECT_EQ(slope, -7.0);
            continue;
        }
        if (std::fabs(test.slope) == 1e12)
            EXPECT_EQ(slope, test.slope);
        else
            EXPECT_NEAR(slope, test.slope, 1e-9);
    }
}

TEST(LineFitTest, MomentsAreAboutTheCentroidAndNotDivided) {
    const float x[] = {0, 1, 2};
    const float y[] = {0, 2, 4};
    const PointMoments moments = PointSetMoments(3, x, y);
    EXPECT_EQ(moments.meanX, 1.0);
    EXPECT_EQ(moments.meanY, 2.0);
    EXPECT_EQ(moments.sxx, 2.0);
    EXPECT_EQ(moments.syy, 8.0);
    EXPECT_EQ(moments.sxy, 4.0);
}

TEST(LineFitTest, LeastSquaresTakesSteepSlopesAsTheInverseAndRefusesDegenerateSets) {
    struct Case {
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
        bool fits;
        double slope;
        double intercept;
    };
    const Case cases[] = {
        {"steep: inverse of 0.5", {0, 1, 2}, {0, 2, 4}, true, 2.0, 0.0},
        {"shallow", {0, 2, 4}, {1, 2, 3}, true, 0.5, 1.0},
        {"falling steeply stays direct", {0, 1, 2}, {0, -3, -6}, true, -3.0, 0.0},
        {"one point", {1}, {1}, false, 0, 0},
        {"all x equal", {2, 2, 2}, {0, 1, 2}, false, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        double slope = -7.0;
        double intercept = -7.0;
        ASSERT_EQ(FitLineLeastSquares(static_cast<std::int32_t>(test.x.size()), test.x.data(), test.y.data(), slope,
                                      intercept),
                  test.fits);
        if (!test.fits)
            continue;
        EXPECT_NEAR(slope, test.slope, 1e-12);
        EXPECT_NEAR(intercept, test.intercept, 1e-12);
    }
}

TEST(LineFitTest, WrapAngleTakesWholeTurnsOff) {
    const struct {
        double angle;
        double wrapped;
    } cases[] = {{7.0, 7.0 - 6.283185307179586}, {-7.0, -7.0 + 6.283185307179586}, {1.0, 1.0},
                 {6.283185307179586, 6.283185307179586}, {20.0, 20.0 - 3 * 6.283185307179586}};
    for (const auto& test : cases)
        EXPECT_EQ(WrapAngle(test.angle), test.wrapped) << test.angle;
}

// A line y = 3x + 1 with the points at `outliers` pushed far off it.
Points LineWithOutliers(std::int32_t count, const std::vector<std::int32_t>& outliers) {
    Points points;
    for (std::int32_t i = 0; i < count; ++i) {
        points.x.push_back(static_cast<float>(i));
        points.y.push_back(static_cast<float>(3 * i + 1 + ((i * 7) % 5) * 0.01));
    }
    for (const std::int32_t index : outliers)
        points.y[static_cast<std::size_t>(index)] += 30.0f;
    return points;
}

TEST(LineFitTest, TrimmingDropsATenthOfThePointsFarthestFirst) {
    struct Case {
        const char* name;
        std::int32_t count;
        std::vector<std::int32_t> outliers;
        std::int32_t dropped;
    };
    const Case cases[] = {
        {"25 points drop 2", 25, {4, 17}, 2},
        {"9 points drop none", 9, {4}, 0},
        {"10 points drop 1", 10, {3}, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Points points = LineWithOutliers(test.count, test.outliers);
        const Points before = points;
        double slope = 0.0;
        double meanX = 0.0;
        double meanY = 0.0;
        ASSERT_TRUE(FitLineSlopeTrimmed(test.count, points.x.data(), points.y.data(), slope, meanX, meanY));
        std::int32_t kept = 0;
        for (std::int32_t i = 0; i < test.count - test.dropped; ++i)
            if (std::fabs(points.y[static_cast<std::size_t>(i)] - 3.0f * points.x[static_cast<std::size_t>(i)] - 1.0f) < 1.0f)
                ++kept;
        if (test.dropped == static_cast<std::int32_t>(test.outliers.size())) {
            EXPECT_EQ(kept, test.count - test.dropped) << "every outlier is gone";
            EXPECT_NEAR(slope, 3.0, 0.01);
        } else {
            EXPECT_EQ(points.x, before.x);
            EXPECT_EQ(points.y, before.y);
        }
    }
}

// Generated sets of many shapes; the fast trimming must give the plain rounds' bits.
Points Generated(const std::string& kind, std::int32_t count, std::mt19937& random) {
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::uniform_real_distribution<float> uniform(-100.0f, 100.0f);
    std::uniform_int_distribution<int> grid(-3, 3);
    Points points;
    for (std::int32_t i = 0; i < count; ++i) {
        float x = 0.0f;
        float y = 0.0f;
        if (kind == "cloud") {
            x = uniform(random);
            y = uniform(random);
        } else if (kind == "noisy line") {
            x = static_cast<float>(i) * 0.01f;
            y = 250.0f * x + 3.0f + noise(random);
        } else if (kind == "outliers") {
            x = static_cast<float>(i) * 0.5f + 1000.0f;
            y = -0.7f * x + noise(random) * 0.1f;
            if (i % 7 == 3)
                y += uniform(random) * 20.0f;
        } else if (kind == "tied grid") {
            // Few distinct points, each many times: ties everywhere.
            x = static_cast<float>(grid(random));
            y = static_cast<float>(grid(random)) + 0.5f * x;
        } else if (kind == "symmetric") {
            // Mirror pairs about the line y = x: every residual comes twice.
            const float along = static_cast<float>(i / 2);
            const float off = static_cast<float>((i / 2) % 5 + 1);
            x = along + ((i % 2) ? off : -off);
            y = along + ((i % 2) ? -off : off);
        } else if (kind == "flat curve") {
            x = static_cast<float>(i);
            y = 10.0f + noise(random) * 1e-3f;
        } else if (kind == "steep curve") {
            x = 5.0f + noise(random) * 1e-3f;
            y = static_cast<float>(i);
        } else if (kind == "clean steep line") {
            // Load over distance of an elastic line: the exact fit's own rounding decides every round.
            x = static_cast<float>(i) * 1e-5f + 1e-3f;
            y = static_cast<float>(0.4 * (i + 100));
        } else if (kind == "vertical with strays") {
            // Every twentieth point a hair off a vertical line: once they are dropped the refits fail,
            // in the larger sets while plain rounds go side by side.
            x = i % 20 == 7 ? 5.001f : 5.0f;
            y = static_cast<float>(i) * 0.25f;
        } else if (kind == "clean steep line through a tiny x") {
            // As clean, but one x so small that the sums of x round: they cannot be kept as points go.
            x = i == count / 2 ? 3e-12f : static_cast<float>(i - count / 2) * 1e-5f;
            y = 40000.0f * x;
        }
        points.x.push_back(x);
        points.y.push_back(y);
    }
    return points;
}

std::vector<std::uint32_t> FloatBits(const std::vector<float>& values) {
    std::vector<std::uint32_t> bits;
    for (const float value : values)
        bits.push_back(std::bit_cast<std::uint32_t>(value));
    return bits;
}

// The fast trimming and the plain rounds on copies of the points: the same answer, the same bits, the
// same points dropped and the same tail.
void ExpectTheBitsOfThePlainRounds(const Points& points) {
    Points fast = points;
    Points plain = points;
    const std::int32_t count = points.count();
    double fastSlope = 0.0;
    double fastX = 0.0;
    double fastY = 0.0;
    double plainSlope = 0.0;
    double plainX = 0.0;
    double plainY = 0.0;
    const bool fastFitted = FitLineSlopeTrimmed(count, fast.x.data(), fast.y.data(), fastSlope, fastX, fastY);
    const bool plainFitted =
        PlainFitLineSlopeTrimmed(count, plain.x.data(), plain.y.data(), plainSlope, plainX, plainY);
    ASSERT_EQ(fastFitted, plainFitted);
    EXPECT_EQ(Bits(fastSlope), Bits(plainSlope));
    EXPECT_EQ(Bits(fastX), Bits(plainX));
    EXPECT_EQ(Bits(fastY), Bits(plainY));
    EXPECT_EQ(FloatBits(fast.x), FloatBits(plain.x)) << "the same points dropped, the same tail";
    EXPECT_EQ(FloatBits(fast.y), FloatBits(plain.y));
}

TEST(LineFitTest, FastTrimmingMatchesThePlainRoundsBitForBit) {
    const char* kinds[] = {"cloud",      "noisy line",  "outliers",         "tied grid",
                           "symmetric",  "flat curve",  "steep curve",      "clean steep line",
                           "clean steep line through a tiny x"};
    const std::int32_t counts[] = {10, 11, 19, 25, 99, 100, 319, 320, 400, 1000, 10000};
    std::mt19937 random(20261215);
    for (const char* kind : kinds) {
        for (const std::int32_t count : counts) {
            for (int repeat = 0; repeat < (count <= 100 ? 5 : 1); ++repeat) {
                SCOPED_TRACE(std::string(kind) + " of " + std::to_string(count) + " #" + std::to_string(repeat));
                ExpectTheBitsOfThePlainRounds(Generated(kind, count, random));
            }
        }
    }
}

// Fits made together against the plain rounds of each: sets that go on as plain rounds (with sums kept
// or taken in order), that stay on the kept fit, that fail, side by side in every mix, in groups of one
// to five (the fifth goes in a second turn).
TEST(LineFitTest, FitsMadeTogetherMatchThePlainRoundsOfEach) {
    const char* kinds[] = {"clean steep line", "clean steep line through a tiny x", "noisy line", "outliers",
                           "tied grid", "steep curve", "vertical with strays"};
    const std::int32_t counts[] = {9, 25, 100, 1000};
    const std::size_t kindCount = std::size(kinds);
    std::mt19937 random(20261216);
    for (std::size_t group = 1; group <= 5; ++group) {
        for (std::size_t shift = 0; shift < kindCount; ++shift) {
            for (const std::int32_t count : counts) {
                std::string trace;
                std::vector<Points> sets;
                for (std::size_t k = 0; k < group; ++k) {
                    // Each kind beside every other over the shifts; a kind twice is shifted along.
                    const char* kind = kinds[(k * (shift + 1) + shift) % kindCount];
                    sets.push_back(Generated(kind, count, random));
                    for (float& value : sets.back().x)
                        value += 0.125f * static_cast<float>(k);
                    trace += std::string(kind) + "; ";
                }
                SCOPED_TRACE(trace + "of " + std::to_string(count));
                std::vector<Points> plain = sets;
                std::vector<TrimmedFitPoints> fits;
                for (Points& set : sets)
                    fits.push_back({set.x.data(), set.y.data()});
                FitLinesSlopeTrimmed(count, fits.data(), static_cast<std::int32_t>(group));
                for (std::size_t k = 0; k < group; ++k) {
                    double slope = 0.0;
                    double meanX = 0.0;
                    double meanY = 0.0;
                    const bool fitted = PlainFitLineSlopeTrimmed(count, plain[k].x.data(), plain[k].y.data(), slope,
                                                                 meanX, meanY);
                    ASSERT_EQ(fits[k].fitted, fitted) << k;
                    if (!fitted)
                        continue;
                    EXPECT_EQ(Bits(fits[k].slope), Bits(slope)) << k;
                    EXPECT_EQ(Bits(fits[k].meanX), Bits(meanX)) << k;
                    EXPECT_EQ(Bits(fits[k].meanY), Bits(meanY)) << k;
                    EXPECT_EQ(FloatBits(sets[k].x), FloatBits(plain[k].x)) << k;
                    EXPECT_EQ(FloatBits(sets[k].y), FloatBits(plain[k].y)) << k;
                }
            }
        }
    }
}

// A point that is not a number or infinite makes every fit while it is left not a number: the plain
// rounds then drop the first point left, and the fast trimming must do the same, without a stray write.
TEST(LineFitTest, PointsThatAreNotFiniteGoAsInThePlainRounds) {
    struct Case {
        const char* name;
        std::int32_t count;
        std::vector<std::int32_t> at;
        float value;
    };
    const Case cases[] = {
        {"not a number first", 30, {0}, NAN},
        {"not a number inside", 30, {5}, NAN},
        {"infinite inside", 300, {17, 40}, INFINITY},
        {"minus infinite past the rounds", 30, {12}, -INFINITY},
        {"not a number at the end", 300, {299}, NAN},
        // Long enough for the fit kept up to date.
        {"not a number inside a long stretch", 400, {5}, NAN},
        {"infinite inside a long stretch", 1000, {17, 40}, INFINITY},
        {"not a number first in a long stretch", 500, {0}, NAN},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::mt19937 random(7);
        Points points = Generated("outliers", test.count, random);
        for (const std::int32_t at : test.at)
            points.y[static_cast<std::size_t>(at)] = test.value;
        ExpectTheBitsOfThePlainRounds(points);
    }
}

} // namespace
