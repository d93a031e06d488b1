/*
 * Checks the geometry types with small inputs whose results can be worked out by hand: vector
 * operations, a line's normal and its XML form, line crossings, rectangles, axis frames and
 * growing boxes. Much of it pins down the degenerate cases, where an operation answers false and
 * leaves its target alone or falls back to the z axis. Results that may carry rounding errors
 * mostly go through ExpectVector with its tolerance, while stored values are compared exactly.
 */
#include "AxisFrame.h"
#include "Line.h"
#include "LineIntersection.h"
#include "MemoryWideFile.h"
#include "Rectangle3.h"
#include "RectangularPrism.h"
#include "UnitAxes.h"
#include "Vector3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

using Vantrel::Geometry::Line;
using Vantrel::Geometry::RectangularPrism;

namespace {

void ExpectVector(const Vector3D& actual, const Vector3D& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

struct NormalCase {
    const char* name;
    Vector3D start, end;
    std::int32_t workPlane;
    Vector3D normal;
};

void PrintTo(const NormalCase& c, std::ostream* out) {
    *out << c.name;
}

class LineNormal : public ::testing::TestWithParam<NormalCase> {};

} // namespace

TEST(Vector3DOperations, RotateCrossAndOrient) {
    Vector3D v(1, 0, 7);
    v.rotateAboutAxis(2, std::numbers::pi / 2);
    ExpectVector(v, {0, 1, 7});
    v.set(0, 2, 0).rotateAboutAxis(0, std::numbers::pi / 2); // about x: y goes to z
    ExpectVector(v, {0, 0, 2});
    Vector3D zero;
    zero.rotateAboutAxis(2, 1.0);
    EXPECT_EQ(zero, Vector3D());

    Vector3D cross(9, 9, 9);
    // Opposite vectors span no plane, so there is no cross direction: the call answers false and
    // cross keeps its 9s.
    EXPECT_FALSE(cross.setUnitCross(Vantrel::Geometry::UnitX, Vector3D(-1, 0, 0)));
    EXPECT_EQ(cross, Vector3D(9, 9, 9));
    ASSERT_TRUE(cross.setUnitCross(Vantrel::Geometry::UnitX, Vector3D(0, 3, 0)));
    ExpectVector(cross, Vantrel::Geometry::UnitZ);

    Vector3D oriented;
    // The largest part by size is y = -5, so the signs are flipped, and the result is divided by
    // the length, sqrt(1 + 25 + 4).
    Vector3D(1, -5, 2).orientDominantPositive(oriented);
    const double size = std::sqrt(30.0);
    ExpectVector(oriented, {-1 / size, 5 / size, -2 / size});

    Vector3D unit;
    EXPECT_FALSE(unit.setAndNormalize(0, 1e-9, 0));
    EXPECT_TRUE(unit.assignNormalized(Vector3D(0, 0, -4)));
    ExpectVector(unit, {0, 0, -1});
    EXPECT_DOUBLE_EQ(Vector3D(1, 2, 3).dot(Vector3D(4, 5, 6)), 32.0);
    Vector3D sum(1, 1, 1);
    sum.add({1, 2, 3}).subtract({0, 0, 1});
    EXPECT_EQ(sum, Vector3D(2, 3, 3));
}

// The work plane number names the axis that is left out: 0 for x, 1 for y, 2 for z. That part of
// the direction is dropped, and the plane axis is crossed with the rest and normalised. In the yz
// case (6, 3, 4) becomes (0, 3, 4), x cross that is (0, -4, 3), and dividing by 5 gives (0, -0.8,
// 0.6).
TEST_P(LineNormal, IsTheNormalisedPlaneAxisCrossTheInPlaneDirection) {
    const NormalCase& c = GetParam();
    const Line line(c.start, c.end, c.workPlane);
    ExpectVector(line.surfaceNormal(), c.normal);
    EXPECT_EQ(line.workPlane(), c.workPlane);
}

// Two rows expect the z axis as the fallback: a line along the left-out axis, which has no
// direction left in the plane, and work plane 5, which names no axis.
INSTANTIATE_TEST_SUITE_P(
    WorkPlanes, LineNormal,
    ::testing::Values(NormalCase{"xyAlongX", {0, 0, 0}, {10, 0, 5}, 2, {0, 1, 0}},
                      NormalCase{"alongTheLeftOutAxis", {0, 0, 0}, {0, 0, 5}, 2, {0, 0, 1}},
                      NormalCase{"yz", {1, 0, 0}, {7, 3, 4}, 0, {0, -0.8, 0.6}},
                      NormalCase{"zx", {0, 0, 0}, {0, 9, 2}, 1, {1, 0, 0}},
                      NormalCase{"noPlane", {0, 0, 0}, {1, 1, 0}, 5, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<NormalCase>& info) { return std::string(info.param.name); });

TEST(LineXml, WritesOneElementPerLineAndReadsBack) {
    const SmartCountedPtr<MemoryWideFile> file(new MemoryWideFile);
    Line written({1.5, -2, 3}, {5.5, 1, 3.25}, 2);
    EXPECT_TRUE(written.write(file));
    const std::wstring head = L"<workplane>2</workplane>\r\n<startPos>\r\n<x>1.500000000000</x>\r\n"
                              L"<y>-2.000000000000</y>\r\n";
    EXPECT_EQ(file->m_text.substr(0, head.size()), head);
    EXPECT_NE(file->m_text.find(L"<surfaceNormal>\r\n<x>-0.600000000000</x>\r\n<y>0.800000000000</y>\r\n"
                                L"<z>0.000000000000</z>\r\n</surfaceNormal>\r\n"),
              std::wstring::npos);

    const WrittenTree tree(file->m_text);
    Line read;
    ASSERT_TRUE(read.read(tree.firstChild()));
    EXPECT_EQ(read.workPlane(), 2);
    ExpectVector(read.start(), written.start());
    ExpectVector(read.end(), written.end());
    ExpectVector(read.surfaceNormal(), written.surfaceNormal());

    EXPECT_THROW(written.write(SmartCountedPtr<NimbralOSFileForWriting>()), BaseException);
}

TEST(LineXml, NeedsAnExactWorkPlaneAndKeepsMissingCoordinates) {
    const WrittenTree wrongCase(L"<WorkPlane>1</WorkPlane><startPos><x>5</x></startPos>");
    Line line({1, 2, 3}, {4, 5, 6}, 2);
    // Element names are matched with their case, so WorkPlane is not found; the read fails and x
    // stays 1 instead of becoming 5.
    EXPECT_FALSE(line.read(wrongCase.firstChild()));
    EXPECT_EQ(line.workPlane(), 2);
    ExpectVector(line.start(), {1, 2, 3});
    EXPECT_FALSE(line.read(nullptr));

    // Siblings in any order; a missing coordinate keeps its value; the normal is normalised.
    const WrittenTree partial(
        L"<endPos><z>9</z></endPos><startPos><y>7,5</y></startPos><workplane>0</workplane>"
        L"<surfaceNormal><x>0</x><y>3</y><z>4</z></surfaceNormal>");
    // The y text with a decimal comma reads as 7.5, and x and z keep the 1 and 3 the line had. The
    // normal comes from the file, (0, 3, 4) divided by 5, and is not worked out anew from the
    // changed ends.
    ASSERT_TRUE(line.read(partial.firstChild()));
    EXPECT_EQ(line.workPlane(), 0);
    ExpectVector(line.start(), {1, 7.5, 3});
    ExpectVector(line.end(), {4, 5, 9});
    ExpectVector(line.surfaceNormal(), {0, 0.6, 0.8});
}

TEST(LineIntersectionOfLines, MeetsOrLeavesThePointAlone) {
    LineIntersection meeting;
    // Whether the lines meet is judged in the work plane. At x 1, y 1 the first has z 2 and the
    // second z 3, yet the call succeeds.
    ASSERT_TRUE(meeting.intersect(Line({0, 0, 4}, {2, 2, 0}, 2), Line({0, 2, 6}, {2, 0, 0}, 2)));
    ExpectVector(meeting.point(), {1, 1, 5});
    EXPECT_DOUBLE_EQ(meeting.pointX(), 1.0);

    LineIntersection parallel;
    EXPECT_FALSE(parallel.intersect(Line({0, 0, 0}, {1, 1, 0}, 2), Line({0, 1, 0}, {3, 4, 0}, 2)));
    EXPECT_EQ(parallel.point(), Vector3D());
}

TEST(Rectangle3Geometry, CentreNormalAndBoundingRect) {
    // Corner 1 along +x, corner 2 along +y: e2 x e1 = x cross y... turned so the largest part is positive.
    const Rectangle3 flat({0, 0, 0}, {4, 0, 0}, {0, 2, 0}, {4, 2, 0});
    ExpectVector(flat.centre(), {2, 1, 0});
    ExpectVector(flat.normal(), {0, 0, 1});
    const Vantrel::Geometry::Rectangle2 box = flat.boundingRect();
    EXPECT_EQ(box, (Vantrel::Geometry::Rectangle2{0, 0, 4, 2}));

    const Rectangle3 upright({0, 0, 0}, {0, 0, 3}, {0, 5, 0}, {0, 5, 3});
    ExpectVector(upright.normal(), {1, 0, 0});

    const Rectangle3 degenerate({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1});
    ExpectVector(degenerate.normal(), {0, 0, 1});

    // Corners given right to left and bottom to top: the sizes come out positive.
    const Rectangle3 mirrored({10, 8, 0}, {4, 8, 0}, {10, 2, 0}, {4, 2, 0});
    EXPECT_EQ(mirrored.boundingRect(), (Vantrel::Geometry::Rectangle2{4, 2, 6, 6}));
    EXPECT_EQ(mirrored.corner3(), Vector3D(4, 2, 0));
}

TEST(AxisFrameGeometry, RowsFollowOnlyAnOrthogonalSetOfAxes) {
    AxisFrame frame;
    ExpectVector(frame.row(0), {1, 0, 0});
    Vector3D direction(1, 2, 2);
    frame.toWorld(direction);
    ExpectVector(direction, {1.0 / 3, 2.0 / 3, 2.0 / 3});

    // Turning the frame 90 degrees about z takes two steps; between them the axes are not orthogonal
    // and the rows stay those of the identity.
    frame.setAxis0({0, 1, 0});
    ExpectVector(frame.row(0), {1, 0, 0});
    frame.setAxis1({-1, 0, 0});
    // The axes are the columns of the matrix, so a row collects one coordinate from the three
    // axes: the x parts of (0, 1, 0), (-1, 0, 0) and (0, 0, 1) give (0, -1, 0).
    ExpectVector(frame.row(0), {0, -1, 0});
    ExpectVector(frame.row(1), {1, 0, 0});
    Vector3D local(1, 0, 0);
    frame.toWorld(local);
    ExpectVector(local, {0, 1, 0});

    frame.setFrameOrigin({10, 0, 0});
    Vector3D point(10, 3, 1);
    // The origin is taken off first, leaving (0, 3, 1); its parts along the axes are then 3, 0 and
    // 1.
    frame.toLocal(point);
    ExpectVector(point, {3, 0, 1});

    AxisFrame copy;
    copy = frame;
    ExpectVector(copy.row(1), {1, 0, 0});
    ExpectVector(copy.frameOrigin(), {10, 0, 0});
}

TEST(RectangularPrismExtension, GrowsBothWaysAndTellsWhetherItChanged) {
    RectangularPrism box;
    EXPECT_TRUE(box.isEmpty());
    EXPECT_TRUE(box.extendBy(RectangularPrism({1, 2, 3}, 4, 5, 6)));
    EXPECT_EQ(box.corner(), Vector3D(1, 2, 3));
    EXPECT_EQ(box.sizeX(), 4);
    EXPECT_EQ(box.sizeZ(), 6);

    // This box spans x 2 to 3, y 3 to 4 and z 4 to 5, within the present one, so nothing changes
    // and the answer is false.
    EXPECT_FALSE(box.extendBy(RectangularPrism({2, 3, 4}, 1, 1, 1)));

    EXPECT_TRUE(box.extendBy(RectangularPrism({-1, 5, 3}, 1, 10, 1)));
    EXPECT_EQ(box.corner(), Vector3D(-1, 2, 3));
    EXPECT_EQ(box.sizeX(), 6);  // from -1 to 5
    EXPECT_EQ(box.sizeY(), 13); // from 2 to 15
    EXPECT_EQ(box.sizeZ(), 6);
}
