#include "Vector3D.h"

#include <cmath>

namespace {

bool IsZero(double value) {
    return std::fabs(value) <= Vector3D::kZeroTolerance;
}

} // namespace

Vector3D& Vector3D::set(double x, double y, double z) {
    m_x = x;
    m_y = y;
    m_z = z;
    return *this;
}

double Vector3D::component(std::int32_t index) const {
    switch (index) {
    case 0:
        return m_x;
    case 1:
        return m_y;
    case 2:
        return m_z;
    default:
        return 0.0;
    }
}

double Vector3D::componentChecked(std::int32_t index) const {
    if (index < 0 || index > 2)
        return kOutOfRangeComponent;
    return component(index);
}

double& Vector3D::componentRef(std::int32_t index) {
    if (index == 1)
        return m_y;
    if (index == 2)
        return m_z;
    return m_x;
}

Vector3D& Vector3D::difference(Vector3D& out, const Vector3D& v) const {
    return out.set(m_x - v.m_x, m_y - v.m_y, m_z - v.m_z);
}

bool Vector3D::isAlongAxis(std::int32_t index) const {
    switch (index) {
    case 0:
        return IsZero(m_y) && IsZero(m_z);
    case 1:
        return IsZero(m_z) && IsZero(m_x);
    case 2:
        return IsZero(m_x) && IsZero(m_y);
    default:
        return false;
    }
}

Vector3D& Vector3D::unitWithoutComponent(Vector3D& out, std::int32_t index) const {
    out = *this;
    if (index >= 0 && index <= 2)
        out.componentRef(index) = 0.0;
    out.normalizeSnapped();
    return out;
}

Vector3D& Vector3D::add(const Vector3D& other) {
    return set(m_x + other.m_x, m_y + other.m_y, m_z + other.m_z);
}

Vector3D& Vector3D::subtract(const Vector3D& other) {
    return set(m_x - other.m_x, m_y - other.m_y, m_z - other.m_z);
}

double Vector3D::dot(const Vector3D& other) const {
    return m_x * other.m_x + m_y * other.m_y + m_z * other.m_z;
}

bool Vector3D::isZero() const {
    return IsZero(m_x) && IsZero(m_y) && IsZero(m_z);
}

double Vector3D::length() const {
    return std::sqrt(m_x * m_x + m_y * m_y + m_z * m_z);
}

bool Vector3D::normalize() {
    if (isZero())
        return false;
    const double size = length();
    m_x /= size;
    m_y /= size;
    m_z /= size;
    return true;
}

bool Vector3D::normalizeSnapped() {
    const bool xWasZero = IsZero(m_x);
    const bool yWasZero = IsZero(m_y);
    const bool zWasZero = IsZero(m_z);
    if (!normalize())
        return false;
    if (xWasZero && std::fabs(m_x) < kSnapThreshold)
        m_x = 0.0;
    if (yWasZero && std::fabs(m_y) < kSnapThreshold)
        m_y = 0.0;
    if (zWasZero && std::fabs(m_z) < kSnapThreshold)
        m_z = 0.0;
    return true;
}

bool Vector3D::assignNormalized(const Vector3D& other) {
    *this = other;
    return normalizeSnapped();
}

bool Vector3D::setAndNormalize(double x, double y, double z) {
    set(x, y, z);
    return normalizeSnapped();
}

bool Vector3D::crossUnit(const Vector3D& a, const Vector3D& b) {
    if (std::fabs(std::fabs(a.dot(b)) - 1.0) <= kZeroTolerance)
        return false;
    *this = a.cross(b);
    return normalizeSnapped();
}

Vector3D& Vector3D::orientDominantPositive(Vector3D& out) const {
    out = *this;
    out.normalize();
    double largest = out.m_x;
    if (std::fabs(out.m_y) > std::fabs(largest))
        largest = out.m_y;
    if (std::fabs(out.m_z) > std::fabs(largest))
        largest = out.m_z;
    if (largest < 0.0)
        out.set(-out.m_x, -out.m_y, -out.m_z);
    return out;
}

Vector3D& Vector3D::planeNormal(std::int32_t workPlane, Vector3D& out) const {
    out.setUnitZ();
    if (workPlane < 0 || workPlane > 2)
        return out;
    Vector3D axis;
    axis.componentRef(workPlane) = 1.0;
    Vector3D unit = *this;
    unit.normalize();
    Vector3D normal;
    // A direction with no extent across the axis has no normal of its own: keep (0, 0, 1).
    if (normal.crossUnit(axis, unit))
        out = normal;
    return out;
}

Vector3D& Vector3D::rotateAboutAxis(std::int32_t axis, double angle) {
    if (axis < 0 || axis > 2 || isZero())
        return *this;
    const std::int32_t first = (axis + 1) % 3;
    const std::int32_t second = (axis + 2) % 3;
    const double radius = std::hypot(component(first), component(second));
    const double polar = std::atan2(component(second), component(first)) + angle;
    componentRef(first) = radius * std::cos(polar);
    componentRef(second) = radius * std::sin(polar);
    return *this;
}
