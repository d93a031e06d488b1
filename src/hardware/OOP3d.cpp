/*
 * Copies the channel, correction, squareness and frame settings into one object and runs raw
 * counts through those copies. The constructor loads the grid and the tables, applySettings
 * refreshes scales, switches and the frame, and transformPosition goes through readChannelCounts
 * and correctCounts before it applies the frame. Counts are looked up at each call, so a new count
 * shows at once, while a changed setting waits for applySettings, or applySquareness for the
 * squareness pair. The free functions at the end connect the object to the grid writer and the
 * angle mapping and store a taught squareness angle.
 */
#include "OOP3d.h"

#include "AngleMapping.h"

#include "ErrorCorrectionManager.h"
#include "MainLog.h"
#include "NLECCalManager.h"
#include "NlecDataFile.h"
#include "NlecGridWriter.h"
#include "QuorbitChannelManager.h"
#include "QuorbitReferenceFrameManager.h"
#include "SquarenessManager.h"
#include "ZendalNumberConversion.h"

#include <cmath>
#include <numbers>

using Vantrel::Transforms::NLECMath;
using Vantrel::Transforms::SLECMath;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Beyond this many turns the folding loops below would run for ever in effect; such an angle is first
// reduced with fmod.
constexpr double kFoldLimit = 1e6 * kTwoPi;

// fmod keeps the sign, so a reduced angle lies within one turn either side of zero and the folding
// loops need one step at most. An infinite angle would become NaN here, so the callers test for
// finite values first.
double Reduced(double angle) {
    return std::fabs(angle) > kFoldLimit ? std::fmod(angle, kTwoPi) : angle;
}

QuorbitChannelManager::RecordPtr Channel(std::size_t axis) {
    return QuorbitChannelManager::instance().channelAt(static_cast<std::int32_t>(axis));
}

double ChannelNumber(std::size_t axis, const wchar_t* key) {
    return Channel(axis)->atKey(ZendalDataGuid(key))->toDouble();
}

ErrorCorrectionManager::RecordPtr Switches() {
    return ErrorCorrectionManager::instance().firstRecord("ErrorCorrectionSettings");
}

SquarenessManager::RecordPtr SquarenessXY() {
    return SquarenessManager::instance().firstRecord("SquarenessSettings");
}

// applySettings calls this before its homing rule, because it puts back the switches that the rule
// may have lowered in an earlier run.
void TakeTableSwitches(SLECMath& tables) {
    const ErrorCorrectionManager::RecordPtr switches = Switches();
    tables.setEnabled(0, switches->isSLECXEnabled());
    tables.setEnabled(1, switches->isSLECYEnabled());
    tables.setEnabled(2, switches->isSLECZEnabled());
    tables.setEnabled(SLECMath::kAxisQ, switches->isSLECQEnabled());
}

// Asking for the instance builds the object, and so reads the grid file, if nothing has used it
// yet.
bool GridWriter(const std::wstring& fullPath) {
    return WriteNlecDataFile(OOP3d::instance().grid(), fullPath, true);
}

} // namespace

OOP3d::OOP3d() {
    NlecDataFile::Result current = NlecDataFile::Read(kGridFile);
    m_grid = current.grid;
    double ySpacing = 0.0;
    double xSpacing = 0.0;
    m_grid->spacing(ySpacing, xSpacing);
    // The empty grid shows itself by this spacing, whether the file was missing, damaged or held
    // no points. The factory grid then takes over in all three cases, and only a damaged file is
    // spared from being overwritten.
    if (ySpacing == NLECMath::kEmptySpacing) {
        m_grid = ReadNlecDataFile(kFactoryGridFile);
        // A damaged grid file may still be mended by hand; it is not replaced.
        if (current.outcome == NlecDataFile::Outcome::Damaged)
            WriteMainLog(std::wstring(L"The grid file ") + kGridFile + L" is not a grid file; it is kept, and " +
                         kFactoryGridFile + L" is used");
        else
            WriteNlecDataFile(*m_grid, kGridFile, false);
    }

    const NLECCalManager::RecordPtr calibration = NLECCalManager::instance().firstRecord("NLECCalSettings");
    // Read again because the factory grid may have replaced the one measured above; the
    // calibration record must describe the grid in use.
    m_grid->spacing(ySpacing, xSpacing);
    calibration->atKey(ZendalDataGuid(L"NLECCalXDotCount"))->fromInt(m_grid->columnCount());
    calibration->atKey(ZendalDataGuid(L"NLECCalYDotCount"))->fromInt(m_grid->rowCount());
    calibration->atKey(ZendalDataGuid(L"NLECCalXSpacing"))->setDouble(xSpacing);
    calibration->atKey(ZendalDataGuid(L"NLECCalYSpacing"))->setDouble(ySpacing);

    m_tables = SmartCountedPtr<SLECMath>(new SLECMath());
    m_tables->load();
    TakeTableSwitches(*m_tables);
}

void OOP3d::applySquareness() {
    m_squareness.setEnabled(Switches()->fieldEquals(L"SquarenessEnabled", L"Yes"));
    // Copied without conversion; TeachXYSquarenessAngle stores this angle in radians.
    m_squareness.setAngle(SquarenessXY()->atKey(ZendalDataGuid(L"SquarenessAngle"))->toDouble());
}

void OOP3d::applySettings() {
    for (std::size_t axis = 0; axis < kAxes; ++axis) {
        // In raw counts, since correctCounts subtracts it before scaling.
        m_machineOffset[axis] = ChannelNumber(axis, L"ChannelMachineOffset");
        m_resolution[axis] = ChannelNumber(axis, L"ChannelResolution");
    }
    // An inch resolution of 0.001 per count becomes 0.0254 mm. The factor cannot pile up over
    // repeated calls, because the loop above has just read the plain setting again.
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (Channel(axis)->fieldEquals(L"ChannelUnits", L"Distin"))
            m_resolution[axis] *= kInch;
    m_resolution[3] *= kDegreesToRadians;
    for (std::size_t axis = 0; axis < kAxes; ++axis)
        m_reversed[axis] = Channel(axis)->fieldEquals(L"ChannelReversed", L"Yes");

    QuorbitReferenceFrameManager& frames = QuorbitReferenceFrameManager::instance();
    frames.currentFrame()->toTransform(m_frame);
    // A manager that is already ready keeps the working frame it has.
    if (!frames.isReady())
        frames.setWorkingFrame(frames.currentFrame());

    applySquareness();
    const ErrorCorrectionManager::RecordPtr switches = Switches();
    m_grid->setEnabled(switches->fieldEquals(L"ErrCompNLECXYEnabled", L"Yes"));
    TakeTableSwitches(*m_tables);

    // Positions of an axis that was not homed do not match the calibration; a one-station table is a
    // pure scale and holds anyway.
    std::array<bool, 3> homed{};
    // Only the value 1 counts as homed.
    for (std::size_t axis = 0; axis < homed.size(); ++axis)
        homed[axis] = Channel(axis)->atKey(ZendalDataGuid(L"ChannelHomed"))->toInt() == 1;
    // The grid corrects X and Y together, so one axis that is not homed switches it off for both.
    if (!homed[0] || !homed[1])
        m_grid->setEnabled(false);
    // Keeps the user's switch before homing lowers it. With X switched on but not homed, a table
    // of five stations ends up off and a table of one station is turned on again; a table the user
    // switched off stays off. Q is outside this loop and keeps its switch whether homed or not.
    std::array<bool, 3> switchedOn{};
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        switchedOn[axis] = m_tables->isEnabled(axis);
        if (!homed[axis])
            m_tables->setEnabled(axis, false);
        if (switchedOn[axis] && m_tables->stationCount(axis) == 1)
            m_tables->setEnabled(axis, true);
    }
}

// The arguments are outputs only; whatever the caller passes in is overwritten.
void OOP3d::readChannelCounts(double& x, double& y, double& z, double& q) {
    x = ChannelNumber(0, L"ChannelCurrentCount");
    y = ChannelNumber(1, L"ChannelCurrentCount");
    z = ChannelNumber(2, L"ChannelCurrentCount");
    q = ChannelNumber(3, L"ChannelCurrentCount");
    correctCounts(x, y, z, q);
}

void OOP3d::correctCounts(double& x, double& y, double& z, double& q) {
    std::array<double*, kAxes> values{&x, &y, &z, &q};
    for (std::size_t axis = 0; axis < kAxes; ++axis) {
        // The offset comes off before the sign is turned: count 1500 with offset 500, reversed, at
        // 0.001 per count gives -1.0.
        double value = *values[axis] - m_machineOffset[axis];
        if (m_reversed[axis])
            value = -value;
        *values[axis] = value * m_resolution[axis];
    }
    // Each stage works on the result of the one before, so their order matters. Q is not in the
    // vector and leaves with offset, direction and scale alone.
    Vector3D v(x, y, z);
    if (m_grid->isEnabled())
        m_grid->correct(v);
    if (m_tables->anyEnabled())
        m_tables->correct(v);
    if (m_squareness.isEnabled())
        m_squareness.correct(v);
    x = v.x();
    y = v.y();
    z = v.z();
}

void OOP3d::transformPosition(double& x, double& y, double& z, double& q) {
    readChannelCounts(x, y, z, q);
    Vector3D v(x, y, z);
    m_frame.toLocal(v);
    // An infinite angle stays infinite however many turns are taken off, so the loops would never
    // end; non-finite values pass through unchanged. An angle of 4.0 becomes about -2.283, and
    // exactly -pi becomes pi.
    if (std::isfinite(q)) {
        q = Reduced(q);
        while (q > kPi)
            q -= kTwoPi;
        while (q <= -kPi)
            q += kTwoPi;
    }
    x = v.x();
    y = v.y();
    z = v.z();
}

// These are raw counts, without offset, scale or correction: 12.9 gives 12 and -12.9 gives -12.
void OOP3d::relativeCounts(std::int32_t& x, std::int32_t& y, std::int32_t& z, std::int32_t& q) {
    using Vantrel::Data::TruncateToward0;
    x = TruncateToward0<std::int32_t>(ChannelNumber(0, L"ChannelCurrentCount"));
    y = TruncateToward0<std::int32_t>(ChannelNumber(1, L"ChannelCurrentCount"));
    z = TruncateToward0<std::int32_t>(ChannelNumber(2, L"ChannelCurrentCount"));
    q = 0;
}

void OOP3d::currentChannelCounts(std::int32_t& first, std::int32_t& second, std::int32_t& third,
                                 std::int32_t& fourth) {
    using Vantrel::Data::TruncateToward0;
    first = TruncateToward0<std::int32_t>(ChannelNumber(0, L"ChannelCurrentCount"));
    second = TruncateToward0<std::int32_t>(ChannelNumber(1, L"ChannelCurrentCount"));
    third = TruncateToward0<std::int32_t>(ChannelNumber(2, L"ChannelCurrentCount"));
    fourth = TruncateToward0<std::int32_t>(ChannelNumber(3, L"ChannelCurrentCount"));
}

void OOP3d::transformAngle(double angle, double& result) const {
    // A tiny angle is made exactly zero, so that the direction starts as exactly (1, 0).
    if (std::fabs(angle) <= Vector3D::kZeroTolerance) {
        angle = 0.0;
    } else if (std::fabs(angle) > kTwoPi && std::isfinite(angle)) {
        // Folding only brings the angle within one full turn, as sine and cosine need no narrower
        // range: 7.0 becomes about 0.717, while -6.0 stays as it is.
        angle = Reduced(angle);
        while (angle > kTwoPi)
            angle -= kTwoPi;
        while (angle < -kTwoPi)
            angle += kTwoPi;
    }
    Vector3D v;
    v.setAndNormalize(std::cos(angle), std::sin(angle), 0.0);
    m_frame.toWorld(v);
    // With the initial cosine 1 and sine 0, t and u are simply the X and Y of the vector.
    const double t = v.x() * m_angleCos - v.y() * m_angleSin;
    const double u = v.x() * m_angleSin + v.y() * m_angleCos;
    // The snapping, clamping and quadrant rule of the result are those of the polar conversion.
    double radius = 0.0;
    CartesianToPolar(t, u, radius, result);
}

bool OOP3d::computeXYSquarenessAngle(double& angle) {
    const SquarenessManager::RecordPtr record = SquarenessXY();
    const double tangent = record->atKey(ZendalDataGuid(L"SquarenessTangentLength"))->toDouble();
    const double radial = record->atKey(ZendalDataGuid(L"SquarenessRadialLength"))->toDouble();
    // Equal lengths give atan2 of 0 and so a right angle, pi / 2. A tangent length of 100 and a
    // radial length of 101 give 2 * atan2(1, 201), about 0.00995, and so about 1.5807 radians. A
    // radial length of 0 with a positive tangent length yields -pi / 4 from atan2 and a result of
    // 0, which is refused below.
    const double computed = kPi / 2.0 + 2.0 * std::atan2(radial - tangent, radial + tangent);
    if (computed == 0.0)
        return false;
    angle = computed;
    return true;
}

void OOP3d::installGridWriter() {
    SetNlecGridWriter(GridWriter);
}

namespace {

// Holds no state and asks for the instance at each call, so installing the mapping does not itself
// build the object.
class FrameAngleMapping : public AngleMapping {
public:
    void transformAngle(double angle, double& result) const override {
        OOP3d::instance().transformAngle(angle, result);
    }
};

} // namespace

void OOP3d::installAngleMapping() {
    // Static because install receives its address, which must stay valid after this function
    // returns.
    static const FrameAngleMapping mapping;
    AngleMapping::install(&mapping);
}

// Changes the stored setting only; positions use the new angle after the next applySquareness or
// applySettings.
void TeachXYSquarenessAngle() {
    double angle = 0.0;
    if (OOP3d::instance().computeXYSquarenessAngle(angle))
        SquarenessXY()->atKey(ZendalDataGuid(L"SquarenessAngle"))->setDouble(angle);
}
