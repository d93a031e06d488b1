#include "PeakValleyFinding.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

CurveSeries Curve(std::initializer_list<double> ys) {
    CurveSeries series;
    for (const double y : ys)
        series.push_back({static_cast<double>(series.size()), y});
    return series;
}

CurveSeries Negated(const CurveSeries& series) {
    CurveSeries negated = series;
    for (SeriesPoint& point : negated)
        point.y = -point.y;
    return negated;
}

struct SearchCase {
    const char* name;
    CurveSeries curve;
    double threshold;
    std::int32_t from;
    bool found;
    std::int32_t position;
    std::int32_t peak;
};

// Each case also runs as the valley search on the negated curve, which must agree exactly.
TEST(PeakValleyFinding, NextPeakFindsTheTopAndTheFootOfItsRise) {
    const SearchCase cases[] = {
        {"clean peak after a dip", Curve({3, 0, 1, 6, 6, 2, 0}), 2.0, 0, true, 2, 3},
        {"plateau reports its first point", Curve({0, 0, 5, 5, 5, 0, 0}), 1.0, 0, true, 1, 2},
        {"constant curve", Curve({4, 4, 4, 4, 4}), 0.0, 0, false, 0, -1},
        {"threshold 0 never stops the flank", Curve({0, 3, 0, 3, 0}), 0.0, 0, false, 1, 1},
        {"rise that never falls back", Curve({0, 1, 5, 6, 7, 8}), 1.0, 0, false, 0, -1},
        {"start on the last point", Curve({0, 5, 0}), 1.0, 2, false, 2, -1},
        {"start past the curve", Curve({0, 5, 0}), 1.0, 3, false, 3, -1},
        {"second peak from the valley", Curve({0, 5, 0, 1, 8, 1}), 2.0, 2, true, 3, 4},
    };
    for (const SearchCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::int32_t position = test.from;
        std::int32_t peak = -1;
        EXPECT_EQ(FindNextPeak(test.curve, test.threshold, position, peak), test.found);
        if (test.found) {
            EXPECT_EQ(position, test.position);
            EXPECT_EQ(peak, test.peak);
        }
        const CurveSeries mirrored = Negated(test.curve);
        std::int32_t valleyPosition = test.from;
        std::int32_t valley = -1;
        EXPECT_EQ(FindNextValley(mirrored, test.threshold, valleyPosition, valley), test.found);
        if (test.found) {
            EXPECT_EQ(valleyPosition, position);
            EXPECT_EQ(valley, peak);
        }
    }
}

TEST(PeakValleyFinding, CountsStopAtTheFirstPeakWhoseValleyLiesBeyondTheLast) {
    // Peaks at 1, 3, 5 (heights 4, 4, 4); the last rise (7-8) never falls back.
    const CurveSeries curve = Curve({0, 4, 0, 4, 0, 4, 0, 4});
    struct Case {
        std::int32_t last;
        double sensitivity;
        std::int32_t peaks;
    };
    const Case cases[] = {{-1, 50.0, 0}, {1, 50.0, 1}, {3, 50.0, 2}, {100, 50.0, 3}, {100, 0.0, 0}, {100, 100.0, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.last << " at " << test.sensitivity);
        EXPECT_EQ(CountPeaks(curve, test.last, test.sensitivity), test.peaks);
        EXPECT_EQ(CountValleys(Negated(curve), test.last, test.sensitivity), test.peaks);
    }
    EXPECT_EQ(CountPeaks(Curve({2, 2, 2, 2}), 10, 50.0), 0);
    EXPECT_EQ(YRange(Curve({})), 0.0);
    EXPECT_EQ(YRange(Curve({-2, 7, 1})), 9.0);
}

TEST(PeakValleyFinding, SuggestionIsThreeQuartersOfTheShallowerDrop) {
    struct Case {
        const char* name;
        CurveSeries curve;
        std::int32_t start;
        double noise;
        double sensitivity;
        std::int32_t left;
        std::int32_t right;
        std::int32_t peak;
    };
    // Height 4 above the left valley, 8 above the right one, range 8: 75 x 4 / 8.
    const Case cases[] = {
        {"one clean peak", Curve({1, 1, 1, 5, 1, 1, -3}), 3, 0.5, 37.5, 2, 4, 3},
        {"plateau", Curve({0, 0, 4, 4, 4, 0, 0}), 3, 0.5, 75.0, 1, 5, 2},
        {"start 0", Curve({1, 1, 1, 5, 1, 1, -3}), 0, 0.5, 100.0, -7, -7, -7},
        {"start 1", Curve({1, 1, 1, 5, 1, 1, -3}), 1, 0.5, 100.0, -7, -7, -7},
        {"start n-2", Curve({1, 1, 1, 5, 1, 1, -3}), 5, 0.5, 100.0, -7, -7, -7},
        {"start n-1", Curve({1, 1, 1, 5, 1, 1, -3}), 6, 0.5, 100.0, -7, -7, -7},
        {"constant", Curve({2, 2, 2, 2, 2, 2}), 3, 0.0, 100.0, -7, -7, -7},
        {"no fall within the noise", Curve({0, 0, 1, 2, 1.5, 1, 2}), 3, 5.0, 100.0, -7, -7, -7},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::int32_t left = -7;
        std::int32_t right = -7;
        std::int32_t peak = -7;
        EXPECT_DOUBLE_EQ(SuggestPeakSensitivity(test.curve, test.start, test.noise, left, right, peak),
                         test.sensitivity);
        EXPECT_EQ(left, test.left);
        EXPECT_EQ(right, test.right);
        EXPECT_EQ(peak, test.peak);
    }
}

TEST(PeakValleyFinding, ValleySuggestionKeepsTheFirstPointOfAFlatBottom) {
    const CurveSeries curve = Curve({6, 6, 2, 2, 2, 6, 6});
    std::int32_t left = -7;
    std::int32_t right = -7;
    std::int32_t valley = -7;
    EXPECT_DOUBLE_EQ(SuggestValleySensitivity(curve, 3, 0.5, left, right, valley), 75.0);
    EXPECT_EQ(valley, 3) << "the forward pass reached 3 and stays on equal values";
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 5);
}

TEST(PeakValleyFinding, ReversedViewSearchesFromTheEnd) {
    const CurveSeries curve = Curve({0, 3, 0, 0, 9, 0});
    const CurveView fromEnd = CurveView(curve).reversed();
    EXPECT_EQ(fromEnd.y(0), 0.0);
    EXPECT_EQ(fromEnd.y(1), 9.0);
    std::int32_t position = 0;
    std::int32_t peak = -1;
    ASSERT_TRUE(FindNextPeak(fromEnd, 1.0, position, peak));
    EXPECT_EQ(peak, 1) << "the last peak of the run comes first";
}

} // namespace
