/*
 * Checks how raw channel counts become corrected stand positions, first for single stages and then
 * for the whole chain. The grid and squareness maths are tried directly on vectors, while the
 * fixture tests write settings into catalogue records that a table set or pipeline then reads.
 * Counts pass through channel scaling, the grid, the axis tables, squareness and the reference
 * frame in that order, and the expected numbers depend on it. Settings are written before the load
 * or apply call that takes them in, since a pipeline keeps its old values until then. The last
 * tests cover the conversion of frames, the frame lock and the saving of tables.
 */
#include "AxisFrame.h"
#include "NLECMath.h"
#include "OOP3d.h"
#include "PositionTestSupport.h"
#include "SLECMath.h"
#include "SquarenessMath.h"
#include "StandPositionPoll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using Vantrel::Transforms::NLECMath;
using Vantrel::Transforms::SLECMath;

namespace {

constexpr double kPi = std::numbers::pi;

void ExpectNear(const Vector3D& actual, const Vector3D& expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.z(), expected.z(), 1e-9) << what;
}

// 3 by 3 points 10 apart; the error at row r, column c is (0.1 c + 0.01 r, 0.1 r, 5), so inside the grid
// the interpolated error at (x, y) is (0.01 x + 0.001 y, 0.01 y) and its z is dropped.
NLECMath LinearGrid() {
    NLECMath grid(3, 3, 0, 0, 10.0, 10.0);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            grid.setCorrection(row, column, Vector3D(0.1 * column + 0.01 * row, 0.1 * row, 5.0));
    return grid;
}

} // namespace

TEST(NLECMathTest, CorrectsInsideAndFromJustInsideTheEdgesWithZUntouched) {
    const NLECMath grid = LinearGrid();
    // Worked from the grid formula: at (12, 14) the error is 0.12 + 0.014 = 0.134 in x and 0.14 in
    // y. At x = -5 the lookup uses x = 0.001, which gives 0.00001 + 0.005 = 0.00501. At x = 20 it
    // uses 19.999, which gives 0.19999 + 0.005 = 0.20499. The last case has x exactly 0 and is
    // looked up at 0, so the first column itself is not moved inwards, while the last one is.
    struct Case {
        const char* what;
        Vector3D in;
        Vector3D out;
    } const cases[] = {
        {"inside", {12, 14, 7}, {12 - 0.134, 14 - 0.14, 7}},
        {"left of the first column: looked up 0.001 inside", {-5, 5, 7}, {-5 - 0.00501, 5 - 0.05, 7}},
        {"at the last column: 0.001 inside", {20, 5, -3}, {20 - 0.20499, 5 - 0.05, -3}},
        {"beyond the last row: 0.001 inside", {0, 40, 1}, {0 - 0.019999, 40 - 0.19999, 1}},
    };
    for (const Case& c : cases) {
        Vector3D v = c.in;
        grid.correct(v);
        ExpectNear(v, c.out, c.what);
    }
}

TEST(NLECMathTest, RefusedGeometryGivesTheEmptyGridAndOffGridAccessChangesNothing) {
    // One column is too few, a spacing of 4e-8 is too small, and the third grid differs from an
    // ordinary 2 by 2 one only in its third argument.
    const NLECMath refused[] = {NLECMath(2, 1, 0, 0, 1, 1), NLECMath(2, 2, 0, 0, 4e-8, 1),
                                NLECMath(2, 2, 2, 0, 1, 1)};
    for (const NLECMath& grid : refused) {
        double ySpacing = 0;
        double xSpacing = 0;
        grid.spacing(ySpacing, xSpacing);
        // The spacing identifies the replacement grid, because two of the refused grids asked for
        // two columns anyway. The column count adds something only for the first, which asked for
        // one.
        EXPECT_EQ(ySpacing, NLECMath::kEmptySpacing);
        EXPECT_EQ(grid.columnCount(), 2);
    }
    NLECMath grid(2, 3, 0, 0, 1, 1);
    // Column 3 is one past the last of three columns, so the write reports false. Reading row -1
    // gives a default vector instead of failing.
    EXPECT_FALSE(grid.setCorrection(0, 3, Vector3D(1, 1, 1)));
    EXPECT_EQ(grid.correctionAt(-1, 0), Vector3D());
}

TEST(SquarenessMathTest, FactorIsTheSineOfTheAngleOffSquare) {
    SquarenessMath squareness;
    // Only the part beyond a right angle counts: sin(0.01) is about 0.0099998, so x = 100 takes
    // about 0.99998 off y = 50, and x and z stay.
    squareness.setAngle(kPi / 2 + 0.01);
    Vector3D v(100, 50, 3);
    squareness.correct(v);
    ExpectNear(v, {100, 50 - 100 * std::sin(0.01), 3}, "k x taken off y");
}

class PipelineTest : public PositionFixture {};

TEST_F(PipelineTest, SegmentedTablesInterpolateScaleAndStop) {
    // The errors, observed less standard, are 0, 0.1 and 0.4. With the map offset of 5, x = 20 is
    // looked up at 15, halfway between the last two stations, giving 0.25. The offset shifts only
    // the lookup and is not taken off the position itself.
    setTable(0, {{0, 0}, {10, 10.1}, {20, 20.4}});
    // A single station gives a scale instead of an error curve: 21 * 10 / 10.5 = 20.
    setTable(1, {{10, 10.5}});
    setChannel(0, L"ChannelSlecMapOffset", L"5");
    SLECMath tables;
    tables.load();
    tables.setEnabled(0, true);
    tables.setEnabled(1, true);
    struct Case {
        const char* what;
        Vector3D in;
        Vector3D out;
    } const cases[] = {
        {"between stations, less the map offset", {20, 21, 9}, {20 - 0.25, 20, 9}},
        {"below the first station: 0.0001 inside", {-100, 0, 0}, {-100 - 0.000001, 0, 0}},
        {"above the last station: 0.0001 inside", {100, 0, 0}, {100 - 0.399997, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3D v = c.in;
        tables.correct(v);
        ExpectNear(v, c.out, c.what);
    }

    // An enabled table without stations stops the tables after it.
    SLECManager fresh;
    // Declared after the catalogue it points at, so it is destroyed first. From here on load()
    // finds tables without stations instead of those filled above.
    ZendalInstanceSeam<SLECManager>::Scoped useFresh(&fresh);
    SLECMath empty;
    empty.load();
    empty.setEnabled(0, true);
    Vector3D v(1, 2, 3);
    empty.correct(v);
    EXPECT_EQ(v, Vector3D(1, 2, 3));
}

TEST_F(PipelineTest, UndefinedTablesLeaveOnlyTheirAxisUncorrected) {
    // Neither of the first two tables yields a number: one station observed at 0 would divide by
    // 0, and two stations at the same standard leave no interval to interpolate over. The third
    // still scales z, 3 * 5 / 10 = 1.5, so a bad table must not stop the good one after it.
    setTable(0, {{10, 0}});
    setTable(1, {{0, 0}, {0, 1}});
    setTable(2, {{5, 10}});
    SLECMath tables;
    tables.load();
    for (int axis = 0; axis < 3; ++axis)
        tables.setEnabled(axis, true);
    Vector3D v(1, 2, 3);
    tables.correct(v);
    EXPECT_EQ(v, Vector3D(1, 2, 1.5));
}

TEST_F(PipelineTest, OneFrameOfCountsThroughAllFiveStages) {
    // X in inches, offset 1000; Y reversed; Q in degrees.
    setChannel(0, L"ChannelUnits", L"Distin");
    setChannel(0, L"ChannelResolution", L"0.001");
    setChannel(0, L"ChannelMachineOffset", L"1000");
    setChannel(1, L"ChannelResolution", L"0.01");
    setChannel(1, L"ChannelReversed", L"Yes");
    setChannel(2, L"ChannelResolution", L"0.001");
    setChannel(3, L"ChannelResolution", L"0.5");
    for (int axis = 0; axis < 3; ++axis)
        setChannel(axis, L"ChannelHomed", L"1");
    setTable(2, {{10, 20}});
    setSwitch(L"ErrCompSLECZEnabled", true);
    setSwitch(L"SquarenessEnabled", true);
    m_squareness.firstRecord("SquarenessSettings")->atKey(ZendalDataGuid(L"SquarenessAngle"))->setDouble(kPi / 2 + 0.01);
    const QuorbitReferenceFrameManager::RecordPtr frame = m_frames->currentFrame();
    frame->atKey(ZendalDataGuid(L"X"))->setDouble(1.0);

    OOP3d pipeline;
    // PollStandPositions() is given no pipeline, so the seam puts this one in the place of the
    // shared instance.
    ZendalInstanceSeam<OOP3d>::Scoped usePipeline(&pipeline);
    setCounts(L"2000", L"-500", L"4000", L"180");
    // Starts false and no test line calls applySettings(), so the poll itself has to take in the
    // settings above and report that it did.
    bool applied = false;
    PollStandPositions(applied);
    EXPECT_TRUE(applied);

    // x = 1000 * 0.0254 = 25.4; y = 5; the empty grid subtracts nothing; z = 4 * 10 / 20 = 2;
    // y -= sin(0.01) * 25.4; the frame moves x by -1; q = 180 * 0.5 degrees.
    const double x = 25.4;
    // Squareness uses x before the frame moves it. With the shifted 24.4 instead of 25.4, y would
    // differ by about 0.01, far outside the tolerance.
    const double y = 5.0 - std::sin(0.01) * x;
    EXPECT_NEAR(channel(0)->atKey(ZendalDataGuid(L"ChannelValue"))->toDouble(), x - 1.0, 1e-9);
    EXPECT_NEAR(channel(1)->atKey(ZendalDataGuid(L"ChannelValue"))->toDouble(), y, 1e-9);
    EXPECT_NEAR(channel(2)->atKey(ZendalDataGuid(L"ChannelValue"))->toDouble(), 2.0, 1e-9);
    EXPECT_NEAR(channel(3)->atKey(ZendalDataGuid(L"ChannelValue"))->toDouble(), 90 * OOP3d::kDegreesToRadians, 1e-9);
}

// Leaving the settings menu takes the squareness switch and angle again, and nothing else.
TEST_F(PipelineTest, TheSquarenessAloneIsAppliedAgain) {
    setChannel(0, L"ChannelResolution", L"1");
    OOP3d pipeline;
    pipeline.applySettings();
    const SquarenessManager::RecordPtr xy = m_squareness.firstRecord("SquarenessSettings");
    // The second round switches the correction off yet still expects the new angle, so the angle
    // is taken whatever the switch says.
    for (const auto& [enabled, angle] : std::vector<std::pair<bool, double>>{{true, kPi / 2 + 0.02}, {false, 1.2}}) {
        setSwitch(L"SquarenessEnabled", enabled);
        xy->atKey(ZendalDataGuid(L"SquarenessAngle"))->setDouble(angle);
        setChannel(0, L"ChannelResolution", L"7");
        pipeline.applySquareness();
        EXPECT_EQ(pipeline.squareness().isEnabled(), enabled);
        EXPECT_NEAR(pipeline.squareness().angle(), angle, 1e-9);
    }
    // The channel's new resolution waits for the next full apply.
    setCounts(L"10", L"0", L"0", L"0");
    double x = 0, y = 0, z = 0, q = 0;
    // Ten counts at the applied resolution of 1 read as 10; had applySquareness() also taken the
    // 7, this would be 70.
    pipeline.readChannelCounts(x, y, z, q);
    EXPECT_NEAR(x, 10.0, 1e-9);
}

TEST_F(PipelineTest, HomingSwitchesOffTheGridAndLongTablesButNotOneStationTables) {
    // No channel is marked as homed in this test. The one-station table is a pure scale and stays
    // on, while the two-station table and the grid stay off although their switches say yes.
    setTable(0, {{10, 20}});
    setTable(1, {{0, 0}, {10, 11}});
    setSwitch(L"ErrCompSLECXEnabled", true);
    setSwitch(L"ErrCompSLECYEnabled", true);
    setSwitch(L"ErrCompNLECXYEnabled", true);
    OOP3d pipeline;
    pipeline.applySettings();
    EXPECT_TRUE(pipeline.tables().isEnabled(0));
    EXPECT_FALSE(pipeline.tables().isEnabled(1));
    EXPECT_FALSE(pipeline.grid().isEnabled());
    setCounts(L"8", L"5", L"0", L"0");
    double x, y, z, q;
    pipeline.transformPosition(x, y, z, q);
    // 8 counts * 0.001 = 0.008, scaled by 10 / 20 to 0.004. For y, 5 * 0.001 = 0.005 passes
    // through untouched; its table would have taken off 0.0005.
    EXPECT_DOUBLE_EQ(x, 4.0 * 0.001 * 1000 / 1000);
    EXPECT_DOUBLE_EQ(y, 5.0 * 0.001);
}

TEST_F(PipelineTest, RotaryAxisFoldsIntoMinusPiToPi) {
    OOP3d pipeline;
    // Settings are never applied to this pipeline, so the Q counts come through as radians. Both
    // half turns must give plus pi, which makes the range open at -pi and closed at pi. At 1e300
    // neighbouring doubles lie far more than a turn apart, so taking off single turns would never
    // change the value; a remainder is needed.
    struct Case {
        const wchar_t* count;
        double q;
    } const cases[] = {{L"3.141592653589793", kPi}, {L"-3.141592653589793", kPi}, {L"6.283185307179586", 0.0},
                       {L"1e300", std::fmod(1e300, 2 * kPi) - 2 * kPi}};
    for (const Case& c : cases) {
        setCounts(L"0", L"0", L"0", c.count);
        double x, y, z, q;
        pipeline.transformPosition(x, y, z, q);
        EXPECT_NEAR(q, c.q, 1e-12) << c.count;
    }
    // Relative counts are cut towards zero: 7.9 gives 7 and -3.9 gives -3, where rounding would
    // give 8 and -4. The Q result starts at 5 and must be written as 0 although its count is 99.
    setCounts(L"7.9", L"-3.9", L"2", L"99");
    std::int32_t ix, iy, iz, iq = 5;
    pipeline.relativeCounts(ix, iy, iz, iq);
    EXPECT_EQ(ix, 7);
    EXPECT_EQ(iy, -3);
    EXPECT_EQ(iq, 0);
}

TEST_F(PipelineTest, SquarenessTeachAndAngleMapping) {
    OOP3d pipeline;
    ZendalInstanceSeam<OOP3d>::Scoped usePipeline(&pipeline);
    const SquarenessManager::RecordPtr xy = m_squareness.firstRecord("SquarenessSettings");
    double angle = 0;
    // With the squareness record still at its defaults, the computation succeeds and returns an
    // exact right angle.
    EXPECT_TRUE(pipeline.computeXYSquarenessAngle(angle));
    EXPECT_DOUBLE_EQ(angle, kPi / 2);
    // A radial length of 0 gives no angle to teach, so the stored text must survive the teach call
    // unchanged.
    xy->setFieldText(L"SquarenessRadialLength", L"0");
    xy->setFieldText(L"SquarenessAngle", L"1.2");
    TeachXYSquarenessAngle();
    EXPECT_EQ(xy->fieldText(L"SquarenessAngle"), L"1.2");

    double result = -1;
    // Unlike the Q position, which folds around 0, this mapping brings a negative angle up by a
    // whole turn: -pi/2 becomes 3 pi/2. Two surplus turns are dropped in the second call.
    pipeline.transformAngle(-kPi / 2, result);
    EXPECT_NEAR(result, 3 * kPi / 2, 1e-12);
    pipeline.transformAngle(4 * kPi + 0.5, result);
    EXPECT_NEAR(result, 0.5, 1e-12);
}

TEST_F(PipelineTest, ReferenceFramesToTransforms) {
    // An axis length may be off by 4e-8 but not by 6e-8. The third axis is the cross product, so
    // swapping x and y turns it to -1. Parallel axes have no cross product to use, yet the frame
    // is accepted with z at (0, 0, 1).
    struct Case {
        const char* what;
        double xAxis[3];
        double yAxis[3];
        bool accepted;
        Vector3D z;
    } const cases[] = {
        {"identity", {1, 0, 0}, {0, 1, 0}, true, {0, 0, 1}},
        {"x of length 2", {2, 0, 0}, {0, 1, 0}, false, {0, 0, 1}},
        {"x of length 1 + 4e-8", {1 + 4e-8, 0, 0}, {0, 1, 0}, true, {0, 0, 1}},
        {"x of length 1 + 6e-8", {1 + 6e-8, 0, 0}, {0, 1, 0}, false, {0, 0, 1}},
        {"swapped axes", {0, 1, 0}, {1, 0, 0}, true, {0, 0, -1}},
        {"parallel axes", {1, 0, 0}, {1, 0, 0}, true, {0, 0, 1}},
    };
    // X components come first and Y components after them, so i + 3 below reaches the matching Y
    // key, and i / 3 with i % 3 picks the axis and its component.
    const wchar_t* const keys[] = {L"XI", L"XJ", L"XK", L"YI", L"YJ", L"YK"};
    for (const Case& c : cases) {
        QuorbitReferenceFrame frame;
        frame.atKey(ZendalDataGuid(L"X"))->setDouble(3.0);
        for (int i = 0; i < 3; ++i) {
            frame.atKey(ZendalDataGuid(keys[i]))->setDouble(c.xAxis[i]);
            frame.atKey(ZendalDataGuid(keys[i + 3]))->setDouble(c.yAxis[i]);
        }
        AxisFrame transform;
        EXPECT_EQ(frame.toTransform(transform), c.accepted) << c.what;
        EXPECT_EQ(transform.axis2(), c.z) << c.what;
        // A refused frame must leave the transform at its default, so the origin stays at 0 and
        // does not take the 3.0.
        EXPECT_EQ(transform.frameOrigin().x(), c.accepted ? 3.0 : 0.0) << c.what;
        if (c.accepted) {
            QuorbitReferenceFrame copy;
            copy.setFromTransform(transform);
            // The copy holds the unit axes, as "%14.12lf" texts.
            const Vector3D axes[] = {transform.axis0(), transform.axis1()};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(copy.atKey(ZendalDataGuid(keys[i]))->toDouble(), std::round(axes[i / 3].component(i % 3) * 1e12) / 1e12)
                    << c.what;
            EXPECT_EQ(copy.fieldText(L"X"), L"3.000000000000");
        }
    }
}

TEST_F(PipelineTest, FrameManagerDefaultLockAndWorkingFrame) {
    QuorbitReferenceFrameManager& frames = *m_frames;
    ASSERT_EQ(frames.count(), 1);
    const QuorbitReferenceFrameManager::RecordPtr current = frames.currentFrame();
    EXPECT_EQ(current->fieldText(L"XI"), L"1.000000000000");
    EXPECT_NE(current->fieldText(L"cId"), current->fieldText(L"FeatId"));
    EXPECT_FALSE(frames.isReady());
    // Toggling leads to UnlockFeature only from LockFeature, so this first result also shows that
    // a new manager starts locked. From an unknown state such as Other, a toggle falls back to
    // locked.
    frames.toggleLock();
    EXPECT_EQ(frames.lockState(), ZendalDataGuid(L"UnlockFeature"));
    frames.toggleLock();
    EXPECT_EQ(frames.lockState(), ZendalDataGuid(L"LockFeature"));
    frames.setLockState(ZendalDataGuid(L"Other"));
    frames.toggleLock();
    EXPECT_EQ(frames.lockState(), ZendalDataGuid(L"LockFeature"));

    frames.setWorkingFrame(QuorbitReferenceFrameManager::RecordPtr(new QuorbitReferenceFrame()));
    OOP3d pipeline;
    pipeline.applySettings();
    // Compares the objects and not their contents: applying the settings puts the current frame
    // itself back as the working frame, in place of the new one set above.
    EXPECT_EQ(frames.workingFrame().get(), current.get());
}

TEST_F(PipelineTest, TablesRoundTripThroughTheSettingsFile) {
    EXPECT_EQ(m_tables.count(), 4);
    EXPECT_EQ(m_tables.tableAt(3)->fieldText(L"cName"), L"Q");
    setTable(1, {{0, 0.5}, {10, 10.25}, {20, 19.75}});
    ASSERT_TRUE(Save(m_tables));
    SLECManager loaded;
    ASSERT_TRUE(Load(loaded));
    ASSERT_EQ(loaded.count(), 4);
    const SLECManager::RecordPtr table = loaded.tableAt(1);
    EXPECT_EQ(table->fieldText(L"StationNo"), L"3");
    EXPECT_EQ(table->atKey(ZendalDataGuid(L"Observed2"))->toDouble(), 19.75);
    // Three stations take two fields each, so six of the nine fields had to be rebuilt from the
    // file.
    EXPECT_EQ(table->count(), 9);
}
