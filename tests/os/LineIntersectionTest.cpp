/*
 * Checks how two lines, given by four 3D points, are intersected inside one of three axis-aligned
 * planes. The tests on WorkPlaneAxes name the plane and watch an output vector, while those on
 * LineIntersection use its starting plane and read the point it keeps between calls. A failed call
 * must leave the earlier result in place. The last tests pin down the Vector3D helpers, above all
 * for tiny components and indices out of range.
 */
#include "LineIntersection.h"
#include "Vector3D.h"
#include "WorkPlaneAxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

void ExpectPoint(const Vector3D& actual, double x, double y, double z) {
    EXPECT_NEAR(actual.x(), x, 1e-12);
    EXPECT_NEAR(actual.y(), y, 1e-12);
    EXPECT_NEAR(actual.z(), z, 1e-12);
}

struct IntersectionCase {
    const char* name;
    std::int32_t workPlane;
    Vector3D p1, p2, p3, p4;
    Vector3D expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IntersectionCase; failures then show the case name instead of raw bytes.
void PrintTo(const IntersectionCase& c, std::ostream* out) {
    *out << c.name;
}

class LinesThatMeet : public ::testing::TestWithParam<IntersectionCase> {};

} // namespace

TEST_P(LinesThatMeet, MeetInTheirWorkPlaneWithTheMeanStartNormal) {
    const IntersectionCase& c = GetParam();
    // No case expects -7, so an output that was never written fails. In the case "xy" the
    // diagonals of the unit square cross at (0.5, 0.5) and z is (4 + 6) / 2 = 5.
    Vector3D out(-7, -7, -7);
    ASSERT_TRUE(WorkPlaneAxes(c.workPlane).intersectLines(c.p1, c.p2, c.p3, c.p4, out));
    ExpectPoint(out, c.expected.x(), c.expected.y(), c.expected.z());
}

// The normal coordinates of the two end points (p2, p4) must not matter.
INSTANTIATE_TEST_SUITE_P(
    WorkPlanes, LinesThatMeet,
    ::testing::Values(IntersectionCase{"xy", 2, {0, 0, 4}, {1, 1, 9}, {0, 1, 6}, {1, 0, 0}, {0.5, 0.5, 5}},
                      // Plane 0 solves in y and z; x is the mean of the start points' x.
                      IntersectionCase{"yz", 0, {2, 0, 0}, {100, 2, 2}, {4, 0, 2}, {-50, 2, 0}, {3, 1, 1}},
                      // Plane 1 solves in z (first) and x (second).
                      IntersectionCase{"zx", 1, {0, 1, 0}, {2, 9, 2}, {2, 5, 0}, {0, -3, 2}, {1, 3, 1}},
                      // A line whose points differ only along the normal is the line "first coordinate = 0".
                      IntersectionCase{
                          "degenerate-first", 2, {3, 3, 0}, {3, 3, 7}, {-1, 2, 4}, {1, 2, 0}, {0, 2, 2}}),
    [](const ::testing::TestParamInfo<IntersectionCase>& info) {
        std::string name = info.param.name;
        // GoogleTest accepts letters, digits and underscores in a parameter name, so
        // "degenerate-first" becomes "degenerate_first".
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

TEST(WorkPlaneAxes, AxesFollowTheNormalCyclically) {
    // Each row holds first, second and normal axis: (plane + 1) % 3, (plane + 2) % 3 and the plane
    // number itself, so plane 1 gives 2, 0, 1.
    const std::int32_t expected[3][3] = {{1, 2, 0}, {2, 0, 1}, {0, 1, 2}};
    for (std::int32_t plane = 0; plane < 3; ++plane) {
        const WorkPlaneAxes axes(plane);
        EXPECT_TRUE(axes.isValid());
        EXPECT_EQ(axes.firstAxis(), expected[plane][0]) << plane;
        EXPECT_EQ(axes.secondAxis(), expected[plane][1]) << plane;
        EXPECT_EQ(axes.normalAxis(), expected[plane][2]) << plane;
    }
}

TEST(WorkPlaneAxes, LineCoefficientsPassThroughTheFirstPoint) {
    const WorkPlaneAxes axes(2);
    double a = 0, b = 0, c = 0;
    // The direction in the plane is (3, 4) with length 5, so (a, b) is the unit normal (-0.8, 0.6)
    // and c comes to -0.4; the 11 along z has no influence.
    axes.lineCoefficients({1, 2, 0}, {4, 6, 11}, a, b, c);
    EXPECT_NEAR(a, -0.8, 1e-15);
    EXPECT_NEAR(b, 0.6, 1e-15);
    EXPECT_NEAR(a * 1 + b * 2 + c, 0.0, 1e-15);
    EXPECT_NEAR(a * 4 + b * 6 + c, 0.0, 1e-15);

    // No extent in the plane: the fall-back line s = 0, whatever the point.
    axes.lineCoefficients({3, 3, 0}, {3, 3 + 4e-8, 7}, a, b, c);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(c, 0.0);
}

TEST(WorkPlaneAxes, ParallelOrDoublyDegenerateLinesLeaveTheOutputAlone) {
    struct Case {
        const char* name;
        Vector3D p1, p2, p3, p4;
    };
    // Two lines along the normal both fall back to x = 0 and so coincide; in the last case that
    // fall-back is parallel to the line x = 4.
    const Case cases[] = {
        {"parallel", {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 3, 5}},
        {"opposite directions", {0, 0, 0}, {1, 1, 0}, {5, 0, 0}, {4, -1, 0}},
        {"same line", {0, 0, 0}, {1, 2, 0}, {2, 4, 1}, {3, 6, 1}},
        {"both along the normal", {1, 1, 0}, {1, 1, 5}, {2, 2, 0}, {2, 2, -5}},
        {"one along the normal, one a point", {1, 1, 0}, {1, 1, 5}, {2, 2, 0}, {2, 2, 0}},
        {"degenerate and parallel to s = 0", {1, 1, 0}, {1, 1, 5}, {4, 0, 0}, {4, 3, 0}},
    };
    const WorkPlaneAxes axes(2);
    for (const Case& c : cases) {
        Vector3D out(9, 8, 7);
        EXPECT_FALSE(axes.intersectLines(c.p1, c.p2, c.p3, c.p4, out)) << c.name;
        EXPECT_EQ(out, Vector3D(9, 8, 7)) << c.name;
    }
}

TEST(WorkPlaneAxes, ANumberThatNamesNoPlaneIntersectsNothing) {
    for (const std::int32_t plane : {-1, 3, 42}) {
        const WorkPlaneAxes axes(plane);
        EXPECT_FALSE(axes.isValid());
        double a = 0, b = 5, c = 5;
        axes.lineCoefficients({0, 0, 0}, {1, 2, 3}, a, b, c);
        EXPECT_EQ(a, 1.0);
        EXPECT_EQ(b, 0.0);
        EXPECT_EQ(c, 0.0);
        Vector3D out(9, 8, 7);
        // These four points do meet in plane 2, at (0.5, 0.5, 5), so the refusal comes from the
        // plane number.
        EXPECT_FALSE(axes.intersectLines({0, 0, 4}, {1, 1, 9}, {0, 1, 6}, {1, 0, 0}, out)) << plane;
        EXPECT_EQ(out, Vector3D(9, 8, 7));
    }
}

TEST(LineIntersection, FindsThePointInTheXYPlane) {
    LineIntersection intersection;
    EXPECT_EQ(intersection.workPlane(), 2);
    EXPECT_EQ(intersection.point(), Vector3D());
    ASSERT_TRUE(intersection.intersect({0, 0, 4}, {1, 1, 9}, {0, 1, 6}, {1, 0, 0}));
    ExpectPoint(intersection.point(), 0.5, 0.5, 5);
    EXPECT_NEAR(intersection.pointX(), 0.5, 1e-12);
}

TEST(LineIntersection, ParallelLinesKeepThePreviousPoint) {
    LineIntersection intersection;
    ASSERT_TRUE(intersection.intersect({0, 0, 4}, {1, 1, 9}, {0, 1, 6}, {1, 0, 0}));
    // Both lines have the direction (10, 5) and lie 1 apart in y. The success before it is needed,
    // since it leaves a point that a failure could spoil.
    EXPECT_FALSE(intersection.intersect({0, 0, 0}, {10, 5, 0}, {0, 1, 0}, {10, 6, 0}));
    ExpectPoint(intersection.point(), 0.5, 0.5, 5);
    // Both lines without extent in the plane.
    EXPECT_FALSE(intersection.intersect({1, 1, 0}, {1, 1, 3}, {2, 5, 0}, {2, 5, 0}));
    ExpectPoint(intersection.point(), 0.5, 0.5, 5);
}

TEST(LineIntersection, ADegenerateLineMeetsTheOtherOnTheFirstAxisZero) {
    LineIntersection intersection;
    // The first line becomes x = 0 although its points lie at (7, 7). The second is y = x + 2,
    // which gives y = 2 there, and z is (1 + 3) / 2 = 2.
    ASSERT_TRUE(intersection.intersect({7, 7, 1}, {7, 7, 2}, {-2, 0, 3}, {2, 4, 3}));
    ExpectPoint(intersection.point(), 0, 2, 2);
}

TEST(LineIntersection, TwoSlopesMeetWhereTheirLinesCross) {
    // Two slopes through (Xa, Ya) and (Xs, Ys), each drawn ten units long, as the dual-slope result does.
    LineIntersection intersection;
    const double ka = 2.0, ks = 0.5;
    // The crossing at x = 3 lies before the second line's start at x = 5, so the points set a
    // direction and not the ends of a segment.
    ASSERT_TRUE(intersection.intersect({1, 1, 0}, {11, 1 + 10 * ka, 0}, {5, 6, 0}, {15, 6 + 10 * ks, 0}));
    // 1 + 2 (x - 1) = 6 + 0.5 (x - 5)  ->  x = 3
    EXPECT_NEAR(intersection.pointX(), 3.0, 1e-12);
    EXPECT_NEAR(intersection.point().y(), 5.0, 1e-12);
}

TEST(Vector3D, ComponentsByIndex) {
    Vector3D v(1, 2, 3);
    EXPECT_EQ(v.component(0), 1);
    EXPECT_EQ(v.component(2), 3);
    EXPECT_EQ(v.component(3), 0);
    // Out of range, component() answers 0, componentChecked() answers 1e7, and componentRef()
    // falls back to x, so the write through index 7 changes x.
    EXPECT_EQ(v.componentChecked(-1), 1e7);
    EXPECT_EQ(v.componentChecked(1), 2);
    v.componentRef(7) = 9;
    EXPECT_EQ(v, Vector3D(9, 2, 3));
}

TEST(Vector3D, UnitWithoutComponentSnapsTinyComponents) {
    Vector3D out;
    // Dropping z leaves (3, 4e-11); divided by its length, y would be about 1.3e-11 and is set to
    // exactly 0.
    Vector3D(3, 4e-11, 12).unitWithoutComponent(out, 2);
    EXPECT_DOUBLE_EQ(out.x(), 1.0);
    EXPECT_EQ(out.y(), 0.0);
    EXPECT_EQ(out.z(), 0.0);

    // Everything zero: the copy stays as it is.
    Vector3D(1e-8, -1e-8, 5).unitWithoutComponent(out, 2);
    EXPECT_EQ(out, Vector3D(1e-8, -1e-8, 0));

    // Any other index: a plain normalised copy.
    Vector3D(0, 3, 4).unitWithoutComponent(out, 5);
    EXPECT_DOUBLE_EQ(out.y(), 0.6);
    EXPECT_DOUBLE_EQ(out.z(), 0.8);
}

// The limit lies between 5e-8, which passes, and 6e-8, which does not. Index 3 names no axis and
// answers false even for the zero vector.
TEST(Vector3D, AlongAxisTestsTheTwoOtherComponents) {
    EXPECT_TRUE(Vector3D(0, 0, 5).isAlongAxis(2));
    EXPECT_TRUE(Vector3D(5e-8, -5e-8, 5).isAlongAxis(2));
    EXPECT_FALSE(Vector3D(6e-8, 0, 5).isAlongAxis(2));
    EXPECT_TRUE(Vector3D(5, 0, 0).isAlongAxis(0));
    EXPECT_TRUE(Vector3D(0, 5, 0).isAlongAxis(1));
    EXPECT_FALSE(Vector3D(0, 0, 0).isAlongAxis(3));
}
