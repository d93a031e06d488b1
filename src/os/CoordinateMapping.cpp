/*
 * Converts between world and device by moving the world centre to zero, scaling each axis, and
 * then placing the result around the device centre with y turned over; the way back undoes these
 * steps in reverse order. Conversions call update first, which rebuilds the cached transforms only
 * when the dirty flag is set. Lengths use the scale functions directly and have no offset or flip.
 */
#include "CoordinateMapping.h"

#include "AngleMapping.h"

#include <algorithm>

namespace Vantrel::Transforms {

namespace {

// A zero scale (a device without width or height) inverts to 0, so device-to-world stays finite.
double Inverse(double scale) {
    return scale == 0.0 ? 0.0 : 1.0 / scale;
}

double Divided(double value, double scale) {
    return value * Inverse(scale);
}

} // namespace

void CoordinateMapping::reset(bool flag) {
    m_flag = flag;
    m_dirty = true;
    m_deviceCentre = {};
    // The identities last only until the next update, as the raised flag makes it rebuild all four
    // from the rectangles.
    m_translate = m_inverseTranslate = m_scale = m_inverseScale = AffineTransform3::identity();
}

void CoordinateMapping::setWorldRectangle(Rect rectangle) {
    m_worldRectangle = rectangle;
    m_dirty = true;
}

void CoordinateMapping::update() {
    if (!m_dirty)
        return;
    const Rect& world = m_worldRectangle;
    // A world from x = 10 with width 20 has its centre at 20, so x is moved by -20.
    m_translate = AffineTransform3::translation(-(world.m_width * 0.5 + world.m_x),
                                                -(world.m_height * 0.5 + world.m_y), 0.0);
    m_inverseTranslate = m_translate;
    // The transform is a pure translation, so negating its offsets is enough to invert it.
    for (double& entry : m_inverseTranslate.m_translation)
        entry = -entry;
    m_scale = AffineTransform3::diagonal(scaleX(), scaleY(), 1.0);
    m_inverseScale = AffineTransform3::diagonal(Inverse(scaleX()), Inverse(scaleY()), 1.0);
    m_dirty = false;
}

Rectangle3 CoordinateMapping::identityQuad(const Rectangle3& quad) {
    // The corners come back unchanged, but the call still refreshes a dirty cache.
    update();
    return {quad.corner0(), quad.corner1(), quad.corner2(), quad.corner3()};
}

Vector3D CoordinateMapping::identityPoint(const Vector3D& point) {
    update();
    return point;
}

Vector3D CoordinateMapping::identityPointAlt(const Vector3D& point) {
    return identityPoint(point);
}

Vector3D CoordinateMapping::toDeviceUnits(const Vector3D& world) {
    update();
    const Vector3D scaled = m_scale.apply(m_translate.apply(world));
    // The flip happens here and not in the scale transform. With a 10 x 10 world at (0, 0) and a
    // 200 x 100 device centred on (100, 50), the world point (10, 10) scales to (100, 50) and
    // lands at (200, 0), the top right corner.
    return {m_deviceCentre.m_x + scaled.x(), m_deviceCentre.m_y - scaled.y(), scaled.z()};
}

double CoordinateMapping::lengthToScreen(double length) {
    update();
    return length * uniformScale();
}

CoordinateMapping::Point CoordinateMapping::pointToScreen(const Vector3D& world) {
    const Vector3D device = toDeviceUnits(world);
    return {device.x(), device.y()};
}

CoordinateMapping::Point CoordinateMapping::planarPointToScreen(double x, double y) {
    return pointToScreen({x, y, 0.0});
}

CoordinateMapping::Rect CoordinateMapping::rectangleToScreen(const Rect& world) {
    const Point a = planarPointToScreen(world.m_x, world.m_y);
    // Because y is turned over, this corner is the upper one on the screen for a positive height,
    // so the two points are not yet in top-left, bottom-right order.
    const Point b = planarPointToScreen(world.m_x + world.m_width, world.m_y + world.m_height);
    return {a, b};
}

Rectangle3 CoordinateMapping::quadToScreen(const Rectangle3& world) {
    return {toDeviceUnits(world.corner0()), toDeviceUnits(world.corner1()), toDeviceUnits(world.corner2()),
            toDeviceUnits(world.corner3())};
}

double CoordinateMapping::widthToScreen(double length) {
    update();
    return length * scaleX();
}

double CoordinateMapping::heightToScreen(double length) {
    update();
    return length * scaleY();
}

void CoordinateMapping::mapAngle(double angle, double& result) {
    // Set beforehand so that result holds the plain angle should the mapping not write to it.
    result = angle;
    AngleMapping::instance().transformAngle(angle, result);
}

double CoordinateMapping::lengthToWorld(double pixels) {
    update();
    return Divided(pixels, uniformScale());
}

Vector3D CoordinateMapping::pointToWorld(Point device) {
    update();
    // Undoes the centring and the flip first, since the inverse transforms know nothing of the
    // device centre.
    const Vector3D centred(device.m_x - m_deviceCentre.m_x, m_deviceCentre.m_y - device.m_y, 0.0);
    return m_inverseTranslate.apply(m_inverseScale.apply(centred));
}

double CoordinateMapping::widthToWorld(double pixels) {
    update();
    return Divided(pixels, scaleX());
}

double CoordinateMapping::heightToWorld(double pixels) {
    update();
    return Divided(pixels, scaleY());
}

double CoordinateMapping::uniformScale() const {
    // The smaller scale keeps a length that must look the same in both directions from outgrowing
    // either: with scales 20 and 10, a length of 3 becomes 30 pixels.
    return std::min(scaleX(), scaleY());
}

double CoordinateMapping::scaleX() const {
    // One flat side sets both scales to 1, which also keeps the division away from zero.
    return worldIsFlat() ? 1.0 : m_deviceRectangle.m_width / m_worldRectangle.m_width;
}

double CoordinateMapping::scaleY() const {
    return worldIsFlat() ? 1.0 : m_deviceRectangle.m_height / m_worldRectangle.m_height;
}

CoordinateMapping MappingOnto(const Vantrel::Geometry::Rectangle2& world, const Vantrel::Geometry::Rectangle2& device) {
    CoordinateMapping mapping;
    mapping.setWorldRectangle(world);
    mapping.m_deviceRectangle = device;
    mapping.m_deviceCentre = {device.m_x + device.m_width * 0.5, device.m_y + device.m_height * 0.5};
    // The device fields are written directly, without a setter to raise the flag for them.
    mapping.m_dirty = true;
    return mapping;
}

} // namespace Vantrel::Transforms
