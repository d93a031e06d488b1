#include "PeakValleyFinding.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace {

CurveSeries Curve(std::initializer_list<double> ys) {
    CurveSeries series;
    for (const double y : ys)
        series.push_back({static_cast<double>(series.size()), y});
    return series;
}

// A proposal with the three outputs it sets: the left and right cut points and the peak or valley; an
// output that must stay untouched is given as -7.
struct SuggestionCase {
    const char* name;
    CurveSeries curve;
    std::int32_t start;
    double noise;
    double sensitivity;
    std::int32_t left;
    std::int32_t right;
    std::int32_t extreme;
};

using Suggestion = double (*)(const CurveView&, std::int32_t, double, std::int32_t&, std::int32_t&, std::int32_t&);

template <std::size_t N> void ExpectSuggestions(Suggestion suggest, const SuggestionCase (&cases)[N]) {
    for (const SuggestionCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::int32_t left = -7;
        std::int32_t right = -7;
        std::int32_t extreme = -7;
        EXPECT_DOUBLE_EQ(suggest(test.curve, test.start, test.noise, left, right, extreme), test.sensitivity);
        EXPECT_EQ(left, test.left);
        EXPECT_EQ(right, test.right);
        EXPECT_EQ(extreme, test.extreme);
    }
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
    }
}

// The valley search on its own: the running maximum until the curve falls more than the threshold, the
// running minimum (moved only by a strictly lower value) until it rises more than the threshold, then the
// flank from the maximum down to the last point still at least the threshold above the valley.
TEST(PeakValleyFinding, NextValleyFindsTheBottomAndTheFootOfItsFall) {
    const SearchCase cases[] = {
        {"clean valley after a bump", Curve({0, 5, 4, 1, 1, 3, 6}), 2.0, 0, true, 2, 3},
        {"flat bottom reports its first point", Curve({5, 5, 1, 1, 1, 5, 5}), 1.0, 0, true, 1, 2},
        {"a small rise inside the valley is no rise", Curve({6, 1, 2, 0, 4}), 2.0, 0, true, 0, 3},
        {"second valley from the peak", Curve({5, 0, 5, 4, -3, 4}), 2.0, 2, true, 3, 4},
        {"constant curve", Curve({4, 4, 4, 4, 4}), 0.0, 0, false, 0, -1},
        {"threshold 0 never stops the flank", Curve({3, 0, 3, 0, 3}), 0.0, 0, false, 1, 1},
        {"fall that never rises back", Curve({8, 7, 3, 2, 1, 0}), 1.0, 0, false, 0, -1},
        {"start on the last point", Curve({5, 0, 5}), 1.0, 2, false, 2, -1},
        {"start past the curve", Curve({5, 0, 5}), 1.0, 3, false, 3, -1},
    };
    for (const SearchCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::int32_t position = test.from;
        std::int32_t valley = -1;
        EXPECT_EQ(FindNextValley(test.curve, test.threshold, position, valley), test.found);
        if (test.found) {
            EXPECT_EQ(position, test.position);
            EXPECT_EQ(valley, test.peak);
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
    }
    EXPECT_EQ(CountPeaks(Curve({2, 2, 2, 2}), 10, 50.0), 0);
    EXPECT_EQ(YRange(Curve({})), 0.0);
    EXPECT_EQ(YRange(Curve({-2, 7, 1})), 9.0);
}

TEST(PeakValleyFinding, ValleyCountsStopAtTheFirstValleyWhosePeakLiesBeyondTheLast) {
    // Valleys at 1, 3, 5 (depths 4); the last fall (6-7) never rises back. Peaks follow at 2, 4, 6.
    const CurveSeries curve = Curve({4, 0, 4, 0, 4, 0, 4, 0});
    struct Case {
        std::int32_t last;
        double sensitivity;
        std::int32_t valleys;
    };
    const Case cases[] = {{-1, 50.0, 0}, {0, 50.0, 1}, {1, 50.0, 1}, {3, 50.0, 2},
                          {4, 50.0, 3}, {100, 50.0, 3}, {100, 0.0, 0}, {100, 100.0, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.last << " at " << test.sensitivity);
        EXPECT_EQ(CountValleys(curve, test.last, test.sensitivity), test.valleys);
    }
    EXPECT_EQ(CountValleys(Curve({2, 2, 2, 2}), 10, 50.0), 0);
}

TEST(PeakValleyFinding, SuggestionIsThreeQuartersOfTheShallowerDrop) {
    // Height 4 above the left valley, 8 above the right one, range 8: 75 x 4 / 8.
    const SuggestionCase cases[] = {
        {"one clean peak", Curve({1, 1, 1, 5, 1, 1, -3}), 3, 0.5, 37.5, 2, 4, 3},
        {"plateau", Curve({0, 0, 4, 4, 4, 0, 0}), 3, 0.5, 75.0, 1, 5, 2},
        {"start 0", Curve({1, 1, 1, 5, 1, 1, -3}), 0, 0.5, 100.0, -7, -7, -7},
        {"start 1", Curve({1, 1, 1, 5, 1, 1, -3}), 1, 0.5, 100.0, -7, -7, -7},
        {"start n-2", Curve({1, 1, 1, 5, 1, 1, -3}), 5, 0.5, 100.0, -7, -7, -7},
        {"start n-1", Curve({1, 1, 1, 5, 1, 1, -3}), 6, 0.5, 100.0, -7, -7, -7},
        {"constant", Curve({2, 2, 2, 2, 2, 2}), 3, 0.0, 100.0, -7, -7, -7},
        {"no fall within the noise", Curve({0, 0, 1, 2, 1.5, 1, 2}), 3, 5.0, 100.0, -7, -7, -7},
    };
    ExpectSuggestions(SuggestPeakSensitivity, cases);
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

// The valley moves only to a strictly lower value, forward and back; the framing maxima climb while y is
// at or above them and end at the first fall beyond the noise; the shallower side sets the level.
TEST(PeakValleyFinding, ValleySuggestionFollowsItsOwnTieRules) {
    const SuggestionCase cases[] = {
        {"the backward pass passes over equal values", Curve({6, 6, 2, 2, 2, 6, 6}), 4, 0.5, 75.0, 1, 5, 4},
        // Range 5, both frames 6 above a valley of 2: 75 x 4 / 5. The left frame climbs from 3 to 6.
        {"a framing maximum climbs", Curve({6, 1, 6, 3, 2, 6, 6}), 3, 0.5, 60.0, 2, 5, 4},
        // Frames 4 (right, ended by the fall to 0) and 9 (left) above 1, range 9: 75 x 3 / 9.
        {"the shallower frame sets the level", Curve({9, 9, 5, 1, 1, 3, 4, 4, 0}), 3, 0.5, 25.0, 2, 6, 3},
        {"start 1", Curve({6, 6, 2, 2, 2, 6, 6}), 1, 0.5, 100.0, -7, -7, -7},
        {"start n-2", Curve({6, 6, 2, 2, 2, 6, 6}), 5, 0.5, 100.0, -7, -7, -7},
        {"constant", Curve({2, 2, 2, 2, 2, 2}), 3, 0.0, 100.0, -7, -7, -7},
        {"no rise beyond the noise", Curve({5, 5, 4, 3, 3.5, 4, 3}), 3, 5.0, 100.0, -7, -7, -7},
    };
    ExpectSuggestions(SuggestValleySensitivity, cases);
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
