/*
 * Vector arithmetic on three doubles, with a shared tolerance deciding what counts as zero. Axes
 * are numbered 0, 1, 2 for x, y, z, and "the other two" are found cyclically by (index + 1) % 3
 * and (index + 2) % 3. Methods with an out parameter leave this vector alone unless it is passed
 * as out, and return out for chaining. The normalising methods build on normalize(), most of them
 * through normalizeSnapped(), and rotation goes through the two polar functions at the end.
 */
#include "Vector3D.h"

#include <cmath>
#include <initializer_list>

namespace {

bool IsZero(double value) {
    return std::fabs(value) <= Vector3D::kZeroTolerance;
}

// Tiny values become exactly 0 and huge ones are held at the limit with their sign kept.
double Clamped(double value) {
    if (IsZero(value))
        return 0.0;
    if (std::fabs(value) > Vector3D::kOutOfRangeComponent)
        return value < 0.0 ? -Vector3D::kOutOfRangeComponent : Vector3D::kOutOfRangeComponent;
    return value;
}

// Holds for unit vectors only, where the dot product is the cosine: (2, 0, 0) and (1, 0, 0) give 2
// and do not count as parallel. Opposite directions do count.
bool IsParallel(const Vector3D& a, const Vector3D& b) {
    const double cosine = a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
    return std::fabs(std::fabs(cosine) - 1.0) <= Vector3D::kZeroTolerance;
}

// Right-handed: x cross y gives z. The result is a new value, so a caller may assign it to one of
// the operands.
Vector3D Cross(const Vector3D& a, const Vector3D& b) {
    return {a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x()};
}

} // namespace

Vector3D& Vector3D::set(double x, double y, double z) {
    m_x = x;
    m_y = y;
    m_z = z;
    return *this;
}

Vector3D& Vector3D::setX(double value) {
    m_x = value;
    return *this;
}

Vector3D& Vector3D::setY(double value) {
    m_y = value;
    return *this;
}

Vector3D& Vector3D::setZ(double value) {
    m_z = value;
    return *this;
}

Vector3D& Vector3D::clearComponent(std::int32_t index) {
    // The range test is needed because componentRef() answers x for an invalid index.
    if (index >= 0 && index <= 2)
        componentRef(index) = 0.0;
    return *this;
}

Vector3D& Vector3D::setNormalized(double x, double y, double z) {
    set(x, y, z).normalizeSnapped();
    return *this;
}

// The index names the axis left out; u goes to the next axis and v to the one after it. With index
// 1, u = 3 and v = 4 the result is (0.8, 0, 0.6).
bool Vector3D::setInPlane(std::int32_t index, double u, double v) {
    switch (index) {
    case 0:
        return setAndNormalize(0.0, u, v);
    case 1:
        return setAndNormalize(v, 0.0, u);
    case 2:
        return setAndNormalize(u, v, 0.0);
    default:
        return false;
    }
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

// An invalid index gives the out-of-range marker here, where component() gives 0.
double Vector3D::componentChecked(std::int32_t index) const {
    if (index < 0 || index > 2)
        return kOutOfRangeComponent;
    return component(index);
}

// Any index other than 1 or 2 refers to x, so callers check the range first.
double& Vector3D::componentRef(std::int32_t index) {
    if (index == 1)
        return m_y;
    if (index == 2)
        return m_z;
    return m_x;
}

double Vector3D::nextComponent(std::int32_t index) const {
    if (index < 0 || index > 2)
        return kOutOfRangeComponent;
    return component((index + 1) % 3);
}

double Vector3D::previousComponent(std::int32_t index) const {
    if (index < 0 || index > 2)
        return kOutOfRangeComponent;
    return component((index + 2) % 3);
}

Vector3D& Vector3D::sum(Vector3D& out, const Vector3D& v) const {
    // The sums are worked out before set() writes, so out may be this vector or v.
    return out.set(m_x + v.m_x, m_y + v.m_y, m_z + v.m_z);
}

Vector3D& Vector3D::difference(Vector3D& out, const Vector3D& v) const {
    return out.set(m_x - v.m_x, m_y - v.m_y, m_z - v.m_z);
}

Vector3D& Vector3D::scaled(Vector3D& out, double factor) const {
    return out.set(factor * m_x, factor * m_y, factor * m_z);
}

Vector3D& Vector3D::addScaledInPlane(std::int32_t index, const Vector3D& v, double factor) {
    if (index < 0 || index > 2)
        return *this;
    // The component along the index stays as it is: index 2, v = (1, 2, 3) and factor 2 add 2 to x
    // and 4 to y.
    for (const std::int32_t other : {(index + 1) % 3, (index + 2) % 3})
        componentRef(other) += factor * v.component(other);
    return *this;
}

// Tests just the two other components, so a zero vector counts as lying along each axis.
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

// Projects onto the plane across the axis and scales to length 1. If nothing is left after the
// projection, out stays unscaled.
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
    return m_y * other.m_y + m_x * other.m_x + m_z * other.m_z;
}

bool Vector3D::isZero() const {
    return IsZero(m_x) && IsZero(m_y) && IsZero(m_z);
}

double Vector3D::length() const {
    return std::sqrt(m_x * m_x + m_y * m_y + m_z * m_z);
}

bool Vector3D::normalize() {
    // Stops a division by zero length; the vector then keeps its values and the caller gets false.
    if (isZero())
        return false;
    const double size = length();
    m_x /= size;
    m_y /= size;
    m_z /= size;
    return true;
}

bool Vector3D::normalizeSnapped() {
    // Noted before scaling, because dividing by a small length can lift a negligible component
    // above the zero tolerance. Such a component is set back to 0 if it is still below the snap
    // threshold.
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

Vector3D& Vector3D::normalizedCopy(Vector3D& out) const {
    out = *this;
    out.normalizeSnapped();
    return out;
}

bool Vector3D::assignNormalized(const Vector3D& other) {
    *this = other;
    return normalizeSnapped();
}

bool Vector3D::setAndNormalize(double x, double y, double z) {
    set(x, y, z);
    return normalizeSnapped();
}

bool Vector3D::setUnitCross(const Vector3D& a, const Vector3D& b) {
    // Both inputs must be unit vectors for this test. Parallel ones leave this vector unchanged.
    if (IsParallel(a, b))
        return false;
    *this = Cross(a, b);
    return normalizeSnapped();
}

Vector3D& Vector3D::signNormalizedCopy(Vector3D& out) const {
    Vector3D unit;
    normalizedCopy(unit);
    const double ax = std::fabs(unit.m_x);
    const double ay = std::fabs(unit.m_y);
    const double az = std::fabs(unit.m_z);
    // Both comparisons below are strict, so a tie for the largest component leaves the sign to z:
    // (-1, -1, 0) is not turned round. (-3, 1, 0) is, and becomes (3, -1, 0) before scaling.
    double dominant = m_z;
    if (ax > ay && ax > az)
        dominant = m_x;
    else if (ay > az && ay > ax)
        dominant = m_y;
    out = dominant < 0.0 ? Vector3D(-m_x, -m_y, -m_z) : *this;
    out.normalizeSnapped();
    return out;
}

Vector3D& Vector3D::crossWithAxis(Vector3D& out, std::int32_t index) const {
    // An index out of range falls back to the z axis.
    Vector3D axis(0.0, 0.0, 1.0);
    if (index >= 0 && index <= 2) {
        axis.setZero();
        axis.componentRef(index) = 1.0;
    }
    // Written before this vector is read, so out must be another object. It is also the answer
    // when the direction is parallel to the axis.
    out.setUnitZ();
    Vector3D unit;
    normalizedCopy(unit);
    if (IsParallel(axis, unit))
        return out;
    out = Cross(axis, unit);
    out.normalizeSnapped();
    return out;
}

Vector3D& Vector3D::orientDominantPositive(Vector3D& out) const {
    out = *this;
    out.normalize();
    // On a tie the earlier component decides, unlike in signNormalizedCopy(): (-1, -1, 0) comes
    // out with x and y positive.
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
    // As in crossWithAxis(), out must not be this vector. For work plane 2 and direction (1, 0, 0)
    // the result is (0, 1, 0).
    out.setUnitZ();
    if (workPlane < 0 || workPlane > 2)
        return out;
    Vector3D axis;
    axis.componentRef(workPlane) = 1.0;
    Vector3D unit = *this;
    unit.normalize();
    Vector3D normal;
    // A direction with no extent across the axis has no normal of its own: keep (0, 0, 1).
    if (normal.setUnitCross(axis, unit))
        out = normal;
    return out;
}

Vector3D& Vector3D::rotateAboutAxis(std::int32_t axis, double angle) {
    if (axis < 0 || axis > 2 || isZero())
        return *this;
    // References into this vector, so the last conversion writes the turned pair in place and the
    // component along the axis is not touched. About axis 2, (1, 0, 0) turned by a quarter becomes
    // (0, 1, 0) up to rounding.
    double& first = componentRef((axis + 1) % 3);
    double& second = componentRef((axis + 2) % 3);
    double radius = 0.0;
    double polar = 0.0;
    CartesianToPolar(first, second, radius, polar);
    PolarToCartesian(radius, polar + angle, first, second);
    return *this;
}

// The angle is in radians, and the outputs are the coordinates already multiplied by the radius. A
// zero radius gives (0, 0).
void PolarToCartesian(double radius, double angle, double& outCos, double& outSin) {
    outCos = 0.0;
    outSin = 0.0;
    radius = Clamped(radius);
    if (IsZero(angle))
        angle = 0.0;
    if (std::fabs(angle) > Vector3D::kFullTurn) {
        while (angle > Vector3D::kFullTurn)
            angle -= Vector3D::kFullTurn;
        while (angle < -Vector3D::kFullTurn)
            angle += Vector3D::kFullTurn;
    }
    if (IsZero(radius))
        return;
    outCos = std::cos(angle) * radius;
    outSin = std::sin(angle) * radius;
}

void CartesianToPolar(double a, double b, double& outRadius, double& outAngle) {
    constexpr double kPi = 3.14159265358979323846;
    a = Clamped(a);
    b = Clamped(b);
    outRadius = std::sqrt(a * a + b * b);
    outAngle = 0.0;
    if (IsZero(outRadius))
        return;
    // Handled apart because b / a would divide by zero; the sign of b picks a quarter or three
    // quarters of a turn.
    if (IsZero(a)) {
        outAngle = b < 0.0 ? 3.0 * kPi / 2.0 : kPi / 2.0;
        return;
    }
    // atan covers only the right half plane, so the signs choose the quadrant and the angle comes
    // out non-negative: (-1, 1) gives -pi/4 + pi = 3pi/4, and (1, -1) gives -pi/4 + 2pi = 7pi/4.
    outAngle = std::atan(b / a);
    if (a < 0.0)
        outAngle += kPi;
    else if (b < 0.0)
        outAngle += 2.0 * kPi;
}
