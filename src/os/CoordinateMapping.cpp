#include "CoordinateMapping.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::Transforms {

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

double CoordinateMapping::scaleX() const {
    if (m_world.m_width == 0.0)
        return 1.0;
    return m_pixels.m_width / m_world.m_width;
}

double CoordinateMapping::scaleY() const {
    if (m_world.m_height == 0.0)
        return 1.0;
    return m_pixels.m_height / m_world.m_height;
}

double CoordinateMapping::uniformScale() const {
    return std::min(scaleX(), scaleY());
}

Vector3D CoordinateMapping::transform(const Vector3D& world) const {
    return {(world.x() - m_world.m_x) * scaleX(), (world.y() - m_world.m_y) * scaleY(), world.z()};
}

Vantrel::Geometry::Point2& CoordinateMapping::toPixel(Vantrel::Geometry::Point2& out,
                                                      const Vector3D& world) const {
    const Vector3D local = transform(world);
    out.m_x = local.x() + m_pixels.m_x;
    out.m_y = (m_pixels.m_y + m_pixels.m_height) - local.y();
    return out;
}

Vantrel::Geometry::Point2& CoordinateMapping::toPixel2D(Vantrel::Geometry::Point2& out, double x,
                                                        double y) const {
    return toPixel(out, Vector3D(x, y, 0.0));
}

Vantrel::Geometry::Rectangle2&
CoordinateMapping::toPixelRect(Vantrel::Geometry::Rectangle2& out,
                               const Vantrel::Geometry::Rectangle2& world) const {
    Vantrel::Geometry::Point2 first;
    Vantrel::Geometry::Point2 second;
    toPixel2D(first, world.m_x, world.m_y);
    toPixel2D(second, world.m_x + world.m_width, world.m_y + world.m_height);
    out.m_x = std::min(first.m_x, second.m_x);
    out.m_y = std::min(first.m_y, second.m_y);
    out.m_width = std::fabs(second.m_x - first.m_x);
    out.m_height = std::fabs(second.m_y - first.m_y);
    return out;
}

Rectangle3& CoordinateMapping::toPixelQuad(Rectangle3& out, const Rectangle3& world) const {
    const auto mapped = [this](const Vector3D& corner) {
        Vantrel::Geometry::Point2 pixel;
        toPixel(pixel, corner);
        return Vector3D(pixel.m_x, pixel.m_y, corner.z());
    };
    out = Rectangle3(mapped(world.corner0()), mapped(world.corner1()), mapped(world.corner2()),
                     mapped(world.corner3()));
    return out;
}

double& CoordinateMapping::toPixelAngle(double worldAngle, double& out) const {
    const double radians = worldAngle * kPi / 180.0;
    const double screen =
        -std::atan2(scaleY() * std::sin(radians), scaleX() * std::cos(radians)) * 180.0 / kPi;
    // Whole turns are kept, so a sweep of more than half a turn stays one.
    const double turns = std::round((-worldAngle - screen) / 360.0);
    out = screen + turns * 360.0;
    return out;
}

} // namespace Vantrel::Transforms
