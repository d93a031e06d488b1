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

double Vector3D::length() const {
    return std::sqrt(m_x * m_x + m_y * m_y + m_z * m_z);
}

bool Vector3D::normalize() {
    if (IsZero(m_x) && IsZero(m_y) && IsZero(m_z))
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
