/*
 * Drives the vector operations from a table and checks index handling and polar conversion
 * separately. Each table row holds a start vector, an operation, the answer it must give and the
 * vector it must leave; one parameterized test runs them all and compares either exactly or within
 * 1e-12. Rows whose operation fails expect the output as it was before, so they also pin down that
 * a failure changes nothing.
 */
#include "Vector3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>

namespace {

constexpr double kPi = std::numbers::pi;

// Only `out` is compared with `expected`. Operations that work in place therefore copy v into out
// first, and the comma expression then returns the answer of the call on its right.
struct VectorCase {
    const char* name;
    Vector3D start;
    std::function<bool(Vector3D& v, Vector3D& out)> operation; // answers what the operation answers
    bool answer;
    Vector3D expected;
    bool exact; // compared bit for bit, not within rounding
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name, not the raw bytes
// of the struct.
void PrintTo(const VectorCase& c, std::ostream* out) {
    *out << c.name;
}

class Vector3DCases : public ::testing::TestWithParam<VectorCase> {};

// The squared length of (-1, 1, 0.5) is 1 + 1 + 0.25 = 2.25, so this is 1 / 1.5. It must stay
// above the table, which reads it while being initialized.
const double kUnit = 1.0 / std::sqrt(2.25);

// The first two rows show that zero is judged by component and not by length: (4e-8, -5e-8, 0) is
// about 6.4e-8 long and fails, while (6e-8, 0, 0) is shorter and succeeds.
const VectorCase kVectorCases[] = {
    {"NormalizeOfAllZeroComponentsFails", {4e-8, -5e-8, 0},
     [](Vector3D& v, Vector3D& out) { return out = v, out.normalize(); }, false, {4e-8, -5e-8, 0}, true},
    {"NormalizeJustAboveZeroSucceeds", {6e-8, 0, 0},
     [](Vector3D& v, Vector3D& out) { return out = v, out.normalize(); }, true, {1, 0, 0}, false},
    {"SnapClearsTinyComponent", {1, 1e-12, 0},
     [](Vector3D& v, Vector3D& out) { return out = v, out.normalizeSnapped(); }, true, {1, 0, 0}, true},
    {"SnapKeepsComponentAboveThreshold", {1, 1e-9, 0},
     [](Vector3D& v, Vector3D& out) { return out = v, out.normalizeSnapped(); }, true, {1, 1e-9, 0}, false},
    {"SignTurnsNegativeDominantX", {-2, 1, 0},
     [](Vector3D& v, Vector3D& out) { return v.signNormalizedCopy(out), true; }, true,
     {2 / std::sqrt(5.0), -1 / std::sqrt(5.0), 0}, false},
    {"SignTieBetweenXAndYGoesToZ", {-1, 1, 0.5},
     [](Vector3D& v, Vector3D& out) { return v.signNormalizedCopy(out), true; }, true,
     {-kUnit, kUnit, 0.5 * kUnit}, false},
    {"CrossWithParallelAxisIsUnitZ", {0, 0, 5},
     [](Vector3D& v, Vector3D& out) { return v.crossWithAxis(out, 2), true; }, true, {0, 0, 1}, true},
    {"CrossWithZAxis", {1, 0, 0},
     [](Vector3D& v, Vector3D& out) { return v.crossWithAxis(out, 2), true; }, true, {0, 1, 0}, true},
    {"CrossWithUnknownAxisUsesZ", {1, 0, 0},
     [](Vector3D& v, Vector3D& out) { return v.crossWithAxis(out, 7), true; }, true, {0, 1, 0}, true},
    {"UnitCrossOfOppositesFails", {9, 9, 9},
     [](Vector3D&, Vector3D& out) { return out.set(9, 9, 9).setUnitCross({1, 0, 0}, {-1, 0, 0}); }, false,
     {9, 9, 9}, true},
    {"UnitCrossOfXAndY", {},
     [](Vector3D&, Vector3D& out) { return out.setUnitCross({1, 0, 0}, {0, 1, 0}); }, true, {0, 0, 1}, true},
    {"QuarterTurnAboutZ", {1, 0, 0},
     [](Vector3D& v, Vector3D& out) { return out = v.rotateAboutAxis(2, kPi / 2), true; }, true, {0, 1, 0},
     false},
    {"QuarterTurnAboutX", {0, 1, 0},
     [](Vector3D& v, Vector3D& out) { return out = v.rotateAboutAxis(0, kPi / 2), true; }, true, {0, 0, 1},
     false},
    {"QuarterTurnAboutY", {0, 0, 1},
     [](Vector3D& v, Vector3D& out) { return out = v.rotateAboutAxis(1, kPi / 2), true; }, true, {1, 0, 0},
     false},
    {"RotationClampsFarCoordinates", {2e7, 0, 5},
     [](Vector3D& v, Vector3D& out) { return out = v.rotateAboutAxis(2, 0), true; }, true, {1e7, 0, 5},
     false},
    {"InPlaneOfUnknownIndexChangesNothing", {3, 4, 5},
     [](Vector3D& v, Vector3D& out) { return out = v, out.setInPlane(3, 1, 1); }, false, {3, 4, 5}, true},
    {"InPlaneOfY", {},
     [](Vector3D&, Vector3D& out) { return out.setInPlane(1, 0, 2); }, true, {1, 0, 0}, true},
    {"ScaledAddInPlaneLeavesTheIndex", {1, 1, 1},
     [](Vector3D& v, Vector3D& out) { return out = v.addScaledInPlane(1, {2, 2, 2}, 0.5), true; }, true,
     {2, 1, 2}, true},
};

// The row names become test names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, Vector3DCases, ::testing::ValuesIn(kVectorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Vector3DCases, GiveTheirResultWithinTheTolerances) {
    const VectorCase& c = GetParam();
    Vector3D v = c.start;
    Vector3D out;
    EXPECT_EQ(c.operation(v, out), c.answer);
    if (c.exact) {
        EXPECT_EQ(out, c.expected);
        return;
    }
    // 1e-12 is tight enough to tell a kept component of 1e-9 from one snapped to 0.
    EXPECT_NEAR(out.x(), c.expected.x(), 1e-12);
    EXPECT_NEAR(out.y(), c.expected.y(), 1e-12);
    EXPECT_NEAR(out.z(), c.expected.z(), 1e-12);
}

TEST(Vector3DComponents, OutOfRangeIndexesAnswerTheirOwnDefaults) {
    // Index 5 gives x by reference, 0 by value and 1e7 from the checked call; the neighbours wrap,
    // so after 2 comes x and before 0 comes z.
    Vector3D v(1, 2, 3);
    EXPECT_EQ(&v.componentRef(5), &v.componentRef(0));
    EXPECT_EQ(v.component(5), 0.0);
    EXPECT_EQ(v.componentChecked(5), 1e7);
    EXPECT_EQ(v.nextComponent(2), 1.0);
    EXPECT_EQ(v.previousComponent(0), 3.0);
    EXPECT_EQ(v.previousComponent(-1), 1e7);
    v.clearComponent(9);
    EXPECT_EQ(v, Vector3D(1, 2, 3));
}

TEST(PlaneConversions, FoldAnglesBeyondAFullTurn) {
    double c = 0.0;
    double s = 0.0;
    // 13.0 is folded by two turns and -7.0 by one. The expected values use the folded angle too,
    // so that both sides round alike.
    PolarToCartesian(2, 13.0, c, s);
    EXPECT_DOUBLE_EQ(c, 2 * std::cos(13.0 - 2 * Vector3D::kFullTurn));
    EXPECT_DOUBLE_EQ(s, 2 * std::sin(13.0 - 2 * Vector3D::kFullTurn));
    PolarToCartesian(2, -7.0, c, s);
    EXPECT_DOUBLE_EQ(c, 2 * std::cos(-7.0 + Vector3D::kFullTurn));
    EXPECT_DOUBLE_EQ(s, 2 * std::sin(-7.0 + Vector3D::kFullTurn));
    PolarToCartesian(4e-8, 1.0, c, s);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(s, 0.0);

    double radius = 0.0;
    double angle = 0.0;
    // An x of 1e-8 counts as zero, which gives exactly three quarters of a turn; dividing by it
    // would miss that by about 3e-9.
    CartesianToPolar(1e-8, -3, radius, angle);
    EXPECT_DOUBLE_EQ(angle, 3 * kPi / 2);
    // Angles are counted upwards from 0, so this is 7/4 pi and not -1/4 pi.
    CartesianToPolar(1, -1, radius, angle);
    EXPECT_DOUBLE_EQ(angle, 7 * kPi / 4);
    EXPECT_DOUBLE_EQ(radius, std::sqrt(2.0));
}

} // namespace
