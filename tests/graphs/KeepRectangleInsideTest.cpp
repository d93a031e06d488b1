/*
 * Checks that a rectangle is moved into its bounds with its size unchanged.
 */
#include "KeepRectangleInside.h"

#include <gtest/gtest.h>

using Vantrel::Geometry::Rectangle2;
using Vantrel::GraphicalObjects::KeepRectangleInside;

TEST(KeepRectangleInsideTest, MovesWithoutResizingTheLowerEdgesWinning) {
    struct Case {
        Rectangle2 rectangle, expected;
    };
    const Rectangle2 bounds{0, 0, 100, 100};
    // An axis gets one correction: x = 120 with width 200 ends at 320, moves back by 220 to -100
    // and stays there.
    const Case cases[] = {
        {{-5, 0, 10, 10}, {0, 0, 10, 10}},
        {{95, 95, 10, 10}, {90, 90, 10, 10}},
        {{-5, 0, 200, 10}, {0, 0, 200, 10}},
        {{120, -30, 200, 300}, {-100, 0, 200, 300}},
        {{40, 40, 10, 10}, {40, 40, 10, 10}},
    };
    for (const Case& c : cases) {
        Rectangle2 moved = c.rectangle;
        KeepRectangleInside(moved, bounds);
        EXPECT_EQ(moved, c.expected) << c.rectangle.m_x << "," << c.rectangle.m_y;
    }
}
