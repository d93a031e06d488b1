/*
 * Pins down how a world rectangle is mapped onto a device rectangle whose y axis points down, and
 * back again. MappingOnto supplies a ready mapping; scales are worked out from the two rectangles
 * on request, while point conversions use stored transforms that are rebuilt when m_dirty is set.
 * The tests therefore look at results as well as at the stored state before and after a change.
 * They also fix the results for worlds and devices without extent, and the way angles pass through
 * an installed AngleMapping or are reduced to one turn.
 */
#include "AngleMapping.h"
#include "CoordinateMapping.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <cmath>

using Vantrel::Geometry::Point2;
using Vantrel::Geometry::RectangularPrism;
using Vantrel::Geometry::Rectangle2;
using Vantrel::Transforms::AffineTransform3;
using Vantrel::Transforms::CoordinateMapping;
using Vantrel::Transforms::MappingOnto;

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// Allows for rounding in the scaling and its inverse, which exact comparison would not.
void ExpectPoint(Point2 actual, Point2 expected) {
    EXPECT_NEAR(actual.m_x, expected.m_x, 1e-9);
    EXPECT_NEAR(actual.m_y, expected.m_y, 1e-9);
}

} // namespace

// A negative size moves the origin: x 10 with width -4 becomes x 6 with width 4. Two points may
// come in either order and give the smaller coordinates plus the distances.
TEST(Rectangle2Test, ConstructorsNormaliseToNonNegativeSizes) {
    struct Case {
        Rectangle2 made, expected;
    };
    const Case cases[] = {
        {{10, 5, -4, -2}, {6, 3, 4, 2}},
        {{10, 5, 4, 2}, {10, 5, 4, 2}},
        {{Point2{5, 5}, Point2{2, 9}}, {2, 5, 3, 4}},
        {{Point2{2, 9}, Point2{5, 5}}, {2, 5, 3, 4}},
        {{}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.made, c.expected) << c.made.m_x << "," << c.made.m_y;
        EXPECT_GE(c.made.m_width, 0.0);
        EXPECT_GE(c.made.m_height, 0.0);
    }
    // The footprint drops z and its size; x 3 with size -2 becomes x 1 with size 2.
    const RectangularPrism prism({3, 4, 5}, -2, 6, 1);
    EXPECT_EQ(prism.footprint(), (Rectangle2{1, 4, 2, 6}));
}

// A scale is device size over world size: 800 / 100 = 8 and 400 / 10 = 40, with the smaller as the
// uniform one. A world flat in either direction sets both scales to 1, which avoids dividing by 0;
// a device without width simply gives 0.
TEST(CoordinateMappingTest, ScalesComeFromTheRectanglesAndAreOneForAFlatWorld) {
    struct Case {
        Rectangle2 world, device;
        double scaleX, scaleY, uniform;
    };
    const Case cases[] = {
        {{0, 0, 100, 10}, {0, 0, 800, 400}, 8, 40, 8},
        {{0, 0, 100, 10}, {0, 0, 500, 200}, 5, 20, 5},
        {{0, 0, 0, 10}, {0, 0, 800, 400}, 1, 1, 1},
        {{0, 0, 10, 0}, {0, 0, 800, 400}, 1, 1, 1},
        {{0, 0, 10, 10}, {0, 0, 0, 400}, 0, 40, 0},
    };
    for (const Case& c : cases) {
        const CoordinateMapping mapping = MappingOnto(c.world, c.device);
        EXPECT_DOUBLE_EQ(mapping.scaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(mapping.scaleY(), c.scaleY);
        EXPECT_DOUBLE_EQ(mapping.uniformScale(), c.uniform);
    }
}

// Scales here are 5 across and 20 down. Plain lengths use the uniform 5, so 2 becomes 10, while a
// height of 2 becomes 40.
TEST(CoordinateMappingTest, LengthsMapWithTheirOwnScale) {
    CoordinateMapping mapping = MappingOnto({0, 0, 100, 10}, {0, 0, 500, 200});
    EXPECT_DOUBLE_EQ(mapping.lengthToScreen(2), 10.0);
    EXPECT_DOUBLE_EQ(mapping.widthToScreen(2), 10.0);
    EXPECT_DOUBLE_EQ(mapping.heightToScreen(2), 40.0);
    EXPECT_DOUBLE_EQ(mapping.lengthToWorld(10), 2.0);
    EXPECT_DOUBLE_EQ(mapping.widthToWorld(10), 2.0);
    EXPECT_DOUBLE_EQ(mapping.heightToWorld(40), 2.0);
}

// World (-10, 0)-(10, 10) on the device (20, 30) 400 x 100 centred on it.
class MappedPoints : public ::testing::Test {
protected:
    // The scales are 400 / 20 = 20 and 100 / 10 = 10, and the world centre (0, 5) falls on the
    // device centre (220, 80). A point therefore maps to x = 220 + 20 * wx and y = 80 - 10 * (wy -
    // 5); (5, 2.5) gives (320, 105).
    CoordinateMapping m_mapping = MappingOnto({-10, 0, 20, 10}, {20, 30, 400, 100});
};

TEST_F(MappedPoints, CentreAndCornersFallOnTheDeviceRectangle) {
    struct Case {
        Vector3D world;
        Point2 device;
    };
    const Case cases[] = {
        {{0, 5, 0}, {220, 80}},    // centre
        {{-10, 10, 0}, {20, 30}},  // top left
        {{10, 0, 0}, {420, 130}},  // bottom right
        {{-10, 0, 7}, {20, 130}},  // z is dropped
        {{5, 2.5, -3}, {320, 105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world.x());
        ExpectPoint(m_mapping.pointToScreen(c.world), c.device);
        ExpectPoint(m_mapping.planarPointToScreen(c.world.x(), c.world.y()), c.device);
        const Vector3D back = m_mapping.pointToWorld(m_mapping.pointToScreen(c.world));
        EXPECT_NEAR(back.x(), c.world.x(), 1e-9);
        EXPECT_NEAR(back.y(), c.world.y(), 1e-9);
        // The screen point carries no z, so the way back yields 0 even for the corner that started
        // at 7.
        EXPECT_EQ(back.z(), 0.0);
    }
}

TEST_F(MappedPoints, RectanglesComeOutTopLeftWithNonNegativeSizes) {
    for (const Rectangle2& world : {Rectangle2{0, 0, 5, 5}, Rectangle2{5, 5, -5, -5}}) {
        Rectangle2 flipped = world;
        // Writing the fields directly gets round the constructor's normalising, so the mapping
        // itself has to cope with a negative width. The area is still 0 to 5, hence the same
        // expected result: x 220 to 320 and y 80 to 130.
        flipped.m_x = 5;
        flipped.m_width = -5;
        for (const Rectangle2& given : {world, flipped})
            EXPECT_EQ(m_mapping.rectangleToScreen(given), (Rectangle2{220, 80, 100, 50}));
    }
}

TEST_F(MappedPoints, QuadrilateralsKeepZAndTheIdentitiesPassThrough) {
    const Rectangle3 quad({-10, 0, 1}, {10, 0, 2}, {10, 10, 3}, {-10, 10, 4});
    const Rectangle3 mapped = m_mapping.quadToScreen(quad);
    EXPECT_EQ(mapped.corner0(), Vector3D(20, 130, 1));
    EXPECT_EQ(mapped.corner2(), Vector3D(420, 30, 3));
    EXPECT_EQ(mapped.corner3(), Vector3D(20, 30, 4));
    // The centre is the mean of all four corners: z is (1 + 2 + 3 + 4) / 4 = 2.5, whereas the
    // diagonal from corner 0 to corner 2 would give 2.
    EXPECT_EQ(mapped.centre(), Vector3D(220, 80, 2.5));

    EXPECT_EQ(m_mapping.identityQuad(quad).corner1(), quad.corner1());
    EXPECT_EQ(m_mapping.identityPoint({1, 2, 3}), Vector3D(1, 2, 3));
    EXPECT_EQ(m_mapping.identityPointAlt({1, 2, 3}), Vector3D(1, 2, 3));
}

// Follows the stored transforms through their life: dirty at first, built by the first conversion,
// then reused until m_dirty is set again. Code that writes a rectangle field directly must set the
// flag itself; setWorldRectangle does so on its own.
TEST_F(MappedPoints, TransformsAreRebuiltOnlyAfterAChange) {
    EXPECT_TRUE(m_mapping.m_dirty);
    m_mapping.pointToScreen({0, 0, 0});
    EXPECT_FALSE(m_mapping.m_dirty);
    // The translation brings the world centre (0, 5) to the origin before scaling.
    EXPECT_EQ(m_mapping.m_translate, AffineTransform3::translation(0, -5, 0));
    EXPECT_EQ(m_mapping.m_inverseTranslate, AffineTransform3::translation(0, 5, 0));
    // Both factors are positive, so the y flip is not part of this matrix and has to happen when
    // the device centre is applied.
    EXPECT_EQ(m_mapping.m_scale, AffineTransform3::diagonal(20, 10, 1));
    EXPECT_EQ(m_mapping.m_inverseScale, AffineTransform3::diagonal(1.0 / 20, 1.0 / 10, 1));

    // The scales follow a device change at once; points only once dirty is set.
    m_mapping.m_deviceRectangle.m_width = 800;
    EXPECT_DOUBLE_EQ(m_mapping.scaleX(), 40.0);
    // Still the old scale: 220 + 10 * 20 = 420.
    ExpectPoint(m_mapping.pointToScreen({10, 5, 0}), {420, 80});
    m_mapping.m_dirty = true;
    // Only the scale has changed: 220 + 10 * 40 = 620. The device centre is stored separately and
    // stays at 220; the centre of the widened rectangle, 420, would give 820.
    ExpectPoint(m_mapping.pointToScreen({10, 5, 0}), {620, 80});

    m_mapping.setWorldRectangle({0, 0, 40, 10});
    EXPECT_TRUE(m_mapping.m_dirty);
    // (20, 5) is the centre of the new world rectangle, so it lands on the unchanged device
    // centre.
    ExpectPoint(m_mapping.pointToScreen({20, 5, 0}), {220, 80});
}

TEST_F(MappedPoints, ResetKeepsTheRectanglesAndBounds) {
    m_mapping.m_bounds = RectangularPrism({1, 2, 3}, 4, 5, 6);
    // Builds the transforms and clears m_dirty, so that the reset has something to undo.
    m_mapping.pointToScreen({0, 0, 0});
    m_mapping.reset(true);
    EXPECT_TRUE(m_mapping.m_flag);
    EXPECT_TRUE(m_mapping.m_dirty);
    // The centre is cleared although the device rectangle is kept, so the two no longer agree
    // after a reset.
    EXPECT_EQ(m_mapping.m_deviceCentre, (Point2{0, 0}));
    for (const AffineTransform3* transform :
         {&m_mapping.m_translate, &m_mapping.m_inverseTranslate, &m_mapping.m_scale, &m_mapping.m_inverseScale})
        EXPECT_EQ(*transform, AffineTransform3::identity());
    EXPECT_EQ(m_mapping.m_worldRectangle, (Rectangle2{-10, 0, 20, 10}));
    EXPECT_EQ(m_mapping.m_deviceRectangle, (Rectangle2{20, 30, 400, 100}));
    EXPECT_EQ(m_mapping.m_bounds.corner(), Vector3D(1, 2, 3));
}

TEST(CoordinateMappingTest, AFreshMappingIsResetAndAFlatWorldMapsAtOnePixelPerUnit) {
    CoordinateMapping fresh;
    EXPECT_FALSE(fresh.m_flag);
    EXPECT_TRUE(fresh.m_dirty);
    EXPECT_EQ(fresh.m_scale, AffineTransform3::identity());
    EXPECT_EQ(fresh.m_worldRectangle, Rectangle2());
    EXPECT_TRUE(fresh.m_bounds.isEmpty());

    CoordinateMapping flat = MappingOnto({0, 0, 0, 10}, {0, 0, 800, 400});
    // With both scales at 1 and the world centre at (0, 5), x is 400 + 3 and y stays on the device
    // centre, 200.
    ExpectPoint(flat.pointToScreen({3, 5, 0}), {403, 200});
}

// Nothing guards a device without width or height in the conversions back to the world: they stay
// finite, every pixel on the world centre and every length 0.
TEST(CoordinateMappingTest, AZeroDeviceMapsBackToFiniteValues) {
    for (const Rectangle2& device : {Rectangle2{0, 0, 0, 100}, Rectangle2{0, 0, 100, 0}, Rectangle2{}}) {
        CoordinateMapping mapping = MappingOnto({0, 0, 10, 20}, device);
        const Vector3D world = mapping.pointToWorld({37, 41});
        EXPECT_TRUE(std::isfinite(world.x()) && std::isfinite(world.y()));
        for (const double length : {mapping.lengthToWorld(5), mapping.widthToWorld(5), mapping.heightToWorld(5)})
            EXPECT_TRUE(std::isfinite(length));
    }
    // The loop above asks only for finite values; the exact ones are checked for the wholly empty
    // device, where any pixel gives the world centre (5, 10).
    CoordinateMapping none = MappingOnto({0, 0, 10, 20}, {});
    EXPECT_EQ(none.pointToWorld({37, 41}), Vector3D(5, 10, 0));
    EXPECT_EQ(none.lengthToWorld(5), 0.0);
}

// Without an installed mapping the result must lie in [0, 2 pi). The case -1e-300 tests the open
// end: adding a full turn rounds to exactly 2 pi, which has to become 0. NaN also gives 0.
TEST(CoordinateMappingTest, AnglesGoThroughTheInstalledMappingElseIntoOneTurn) {
    struct Case {
        double angle, expected;
    };
    const Case cases[] = {
        {0.5, 0.5}, {-0.5, kTwoPi - 0.5}, {kTwoPi + 1.0, 1.0}, {-3 * kTwoPi, 0.0}, {-1e-300, 0.0}, {NAN, 0.0},
    };
    CoordinateMapping mapping;
    for (const Case& c : cases) {
        // Starts out of range, so a call that never writes the result fails the checks.
        double result = -1.0;
        mapping.mapAngle(c.angle, result);
        EXPECT_NEAR(result, c.expected, 1e-12) << c.angle;
        EXPECT_GE(result, 0.0);
        EXPECT_LT(result, kTwoPi);
    }

    // Stands in for an installed mapping. The result already holds the angle on entry, so a
    // mapping that writes nothing leaves the angle as it was.
    struct QuarterTurn : AngleMapping {
        void transformAngle(double angle, double& result) const override {
            EXPECT_EQ(result, angle); // the angle is in place before the mapping runs
            result = angle + 1.5707963267948966;
        }
    } quarterTurn;
    // quarterTurn is declared before this object and so outlives it, which matters because only
    // its address is handed over.
    ZendalInstanceSeam<AngleMapping>::Scoped use(&quarterTurn);
    double result = 0.0;
    mapping.mapAngle(1.0, result);
    EXPECT_DOUBLE_EQ(result, 2.5707963267948966);
}
