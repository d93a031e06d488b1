/*
 * Keeps a reference frame as a record of text fields and converts it to and from an axis frame.
 * The constructor adds the fields, which the later reads and writes look up by key. Only the
 * origin and the X and Y axes are stored; the third axis is computed again at each conversion.
 */
#include "QuorbitReferenceFrame.h"

#include "AxisFrame.h"
#include "NimbralOSDateTime.h"
#include "OSMainAccess.h"

#include <cmath>

namespace {

// Largest deviation of an axis length from 1: a length of 1.00000003 passes, 1.0000001 does not.
constexpr double kUnitTolerance = 5e-8;

struct FrameField {
    const wchar_t* key;
    const wchar_t* value; // nullptr: made when the frame is made
};

// The keys of the origin and axes must match those used by the conversions below. The starting
// axes (1, 0, 0) and (0, 1, 0) have unit length, so a new frame converts as it is.
constexpr FrameField kFeatureFields[] = {
    {L"FeatType", L"Unknown"}, {L"FeatNum", L"0"}, {L"FeatId", nullptr}, {L"FeatIcon", L""},
    {L"FeatNotes", L""},       {L"FeatMatSide", L"0"}, {L"FeatIsSel", L"0"}, {L"X", L"0.0"},
    {L"Y", L"0.0"},            {L"Z", L"0.0"},       {L"XI", L"1.0"},      {L"XJ", L"0.0"},
    {L"XK", L"0.0"},           {L"YI", L"0.0"},      {L"YJ", L"1.0"},      {L"YK", L"0.0"},
    {L"RefIsSaved", L"0"},     {L"RefColorIndex", L"0"}};

} // namespace

QuorbitReferenceFrame::QuorbitReferenceFrame() {
    initFields();
}

void QuorbitReferenceFrame::initFields() {
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    addField(L"cId", osMain->newGuid().toWideString(), 0, 0, 0, 0);
    addField(L"FeatWhen", osMain->newDateTime()->toDisplayText(), 1, 500, 0, 0);
    // An entry without a value gets a new guid here, separate from the one in "cId".
    for (const FrameField& field : kFeatureFields)
        addField(field.key, field.value ? field.value : osMain->newGuid().toWideString(), 1, 500, 0, 0);
}

double QuorbitReferenceFrame::number(const wchar_t* key) {
    return atKey(ZendalDataGuid(key))->toDouble();
}

double QuorbitReferenceFrame::xi() { return number(L"XI"); }
double QuorbitReferenceFrame::xj() { return number(L"XJ"); }
double QuorbitReferenceFrame::xk() { return number(L"XK"); }
double QuorbitReferenceFrame::yi() { return number(L"YI"); }
double QuorbitReferenceFrame::yj() { return number(L"YJ"); }
double QuorbitReferenceFrame::yk() { return number(L"YK"); }

// The output is reset first, so on false the caller holds a default frame and not its earlier one.
bool QuorbitReferenceFrame::toTransform(AxisFrame& transform) {
    transform = AxisFrame();
    const Vector3D origin(number(L"X"), number(L"Y"), number(L"Z"));
    const Vector3D xAxis(xi(), xj(), xk());
    const Vector3D yAxis(yi(), yj(), yk());
    // The lengths are tested before normalizing, which would hide a wrong one: (0.6, 0.8, 0)
    // passes, (1, 1, 0) with length 1.414 is refused.
    if (std::fabs(xAxis.length() - 1.0) > kUnitTolerance || std::fabs(yAxis.length() - 1.0) > kUnitTolerance)
        return false;
    Vector3D a;
    a.setNormalized(xAxis.x(), xAxis.y(), xAxis.z());
    Vector3D b;
    b.setNormalized(yAxis.x(), yAxis.y(), yAxis.z());
    Vector3D c;
    c.setUnitZ();
    // X cross Y, in this order, makes the frame right-handed: the starting axes give (0, 0, 1).
    // Swapping the two would turn the third axis round.
    c.setUnitCross(a, b);
    transform.setFrameOrigin(origin);
    transform.setAxis0(a);
    transform.setAxis1(b);
    transform.setAxis2(c);
    return true;
}

// The transform's third axis is not stored, since reading back derives it from the other two. Axis
// lengths are not tested here but when the frame is read back.
bool QuorbitReferenceFrame::setFromTransform(const AxisFrame& transform) {
    const auto store = [this](const wchar_t* key, double value) { atKey(ZendalDataGuid(key))->setDouble(value); };
    store(L"X", transform.frameOrigin().x());
    store(L"Y", transform.frameOrigin().y());
    store(L"Z", transform.frameOrigin().z());
    store(L"XI", transform.axis0().x());
    store(L"XJ", transform.axis0().y());
    store(L"XK", transform.axis0().z());
    store(L"YI", transform.axis1().x());
    store(L"YJ", transform.axis1().y());
    store(L"YK", transform.axis1().z());
    return true;
}
