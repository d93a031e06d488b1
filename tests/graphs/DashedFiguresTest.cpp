#include "DashedFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

using namespace Vantrel::OSIndependence::XP2;
using Vantrel::Geometry::Point2;

namespace {

using Span = std::pair<double, double>;

std::vector<Span> Along(const std::vector<LinePiece>& dashes) {
    std::vector<Span> spans;
    for (const LinePiece& dash : dashes)
        spans.emplace_back(dash.m_from.m_x, dash.m_to.m_x);
    return spans;
}

std::vector<Span> InDegrees(const std::vector<ArcPiece>& dashes) {
    std::vector<Span> spans;
    for (const ArcPiece& dash : dashes)
        spans.emplace_back(std::round(dash.m_start * 180.0 / std::numbers::pi * 1e6) / 1e6,
                           std::round(dash.m_end * 180.0 / std::numbers::pi * 1e6) / 1e6);
    return spans;
}

} // namespace

TEST(DashedFiguresTest, LineDashesMarchWithThePhase) {
    struct Case {
        std::int32_t phase;
        std::vector<Span> dashes;
    };
    const Case cases[] = {
        {0, {{0, 10}, {20, 30}, {40, 50}, {60, 70}, {80, 90}}},
        {15, {{0, 5}, {15, 25}, {35, 45}, {55, 65}, {75, 85}, {95, 100}}},
        {35, {{0, 5}, {15, 25}, {35, 45}, {55, 65}, {75, 85}, {95, 100}}},
        {-5, {{0, 5}, {15, 25}, {35, 45}, {55, 65}, {75, 85}, {95, 100}}},
    };
    for (const Case& c : cases) {
        const std::vector<LinePiece> dashes = LineDashes({0, 7}, {100, 7}, c.phase);
        EXPECT_EQ(Along(dashes), c.dashes) << c.phase;
        for (const LinePiece& dash : dashes)
            EXPECT_TRUE(dash.m_from.m_y == 7 && dash.m_to.m_y == 7);
    }
    EXPECT_TRUE(LineDashes({3, 3}, {3, 3}, 0).empty());
    EXPECT_TRUE(LineDashes({0, 0}, {4, 0}, 0).empty()); // two parts shorter than a pixel
}

TEST(DashedFiguresTest, CircleDashesAreThirtyArcsAndThePhaseRepeatsEverySixtyDegrees) {
    const std::vector<Span> plain = InDegrees(CircleDashes(0));
    ASSERT_EQ(plain.size(), 30u);
    EXPECT_EQ(plain.front(), Span(0, 6));
    EXPECT_EQ(plain[1], Span(12, 18));
    EXPECT_EQ(plain.back(), Span(348, 354));
    EXPECT_EQ(InDegrees(CircleDashes(61)), InDegrees(CircleDashes(1)));
    EXPECT_EQ(InDegrees(CircleDashes(1)).front(), Span(1, 7));
}

TEST(DashedFiguresTest, ArcDashesSplitTheShorterSpan) {
    // A quarter turn in 3 dashes of 30 degrees, each part 10 degrees: phase 0 draws from the start of
    // even dashes and to the start of odd ones.
    EXPECT_EQ(InDegrees(ArcDashes(0, std::numbers::pi / 2, 0, 3)),
              (std::vector<Span>{{0, 30}, {30, 30}, {60, 90}}));
    // q = 4 mod 6 = 4 >= 3: moved by one part, odd dashes from the moving point.
    EXPECT_EQ(InDegrees(ArcDashes(0, std::numbers::pi / 2, 1, 3)),
              (std::vector<Span>{{0, 10}, {40, 60}, {60, 70}}));
    // Three quarters of a turn apart is a quarter the other way round.
    EXPECT_EQ(InDegrees(ArcDashes(0, 1.5 * std::numbers::pi, 0, 3)),
              InDegrees(ArcDashes(0, std::numbers::pi / 2, 0, 3)));
    // No dash count draws nothing instead of dividing by zero.
    for (const std::int32_t n : {0, -2})
        EXPECT_TRUE(ArcDashes(0, 1, 5, n).empty());
}

TEST(DashedFiguresTest, ScreenArcsRunCounterClockwiseAsSeenWithYUp) {
    struct Case {
        double start, end, screenStart, sweep;
    };
    const Case cases[] = {
        {0, std::numbers::pi / 2, 270, 90},                       // upper-right quarter
        {1.5 * std::numbers::pi, std::numbers::pi / 2, 270, 180}, // right half
        {0, 2 * std::numbers::pi, 0, 360},
        {5 * std::numbers::pi, 0, 360, 180},
    };
    for (const Case& c : cases) {
        const ScreenArc arc = ScreenArcOf(c.start, c.end);
        EXPECT_NEAR(arc.m_startDegrees, c.screenStart, 1e-9) << c.start << " " << c.end;
        EXPECT_NEAR(arc.m_sweepDegrees, c.sweep, 1e-9) << c.start << " " << c.end;
    }
}

TEST(DashedFiguresTest, ShadedBarsDarkenTheFlaggedChannelsRowByRow) {
    // 200 rows: step 0, every row the colour less int(intensity) in the flagged channels.
    const std::vector<ShadedRow> tall = ShadedBarRows({5, 0, 10, 200}, 3.7, 100, 100, 100, true, false, true);
    ASSERT_EQ(tall.size(), 200u);
    for (const ShadedRow& row : tall)
        EXPECT_TRUE(row.m_red == 97 && row.m_green == 100 && row.m_blue == 97 && row.m_left == 5 && row.m_right == 15);

    // 4 rows: step 32, threshold (2 * 4) / 3 = 2, so the shade goes 1, 33, 65, then + 16.
    const std::vector<ShadedRow> short_ = ShadedBarRows({0, 0, 1, 4}, 1.0, 70, 0, 0, true, false, false);
    std::vector<std::int32_t> reds;
    for (const ShadedRow& row : short_)
        reds.push_back(row.m_red);
    EXPECT_EQ(reds, (std::vector<std::int32_t>{69, 37, 5})); // the fourth row would be negative
    EXPECT_EQ(short_.back().m_y, 2);

    EXPECT_TRUE(ShadedBarRows({0, 10, 5, 0.5}, 1.0, 1, 1, 1, false, false, false).empty());
}
