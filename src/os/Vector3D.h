#pragma once

#include <cstdint>

// A 3-D point or direction of three doubles; components are addressed by index 0 (x), 1 (y), 2 (z),
// which also names the coordinate axis. A magnitude of at most kZeroTolerance counts as zero; after
// normalising, a component that counted as zero before and is below kSnapThreshold becomes exactly 0.
// The geometry of the whole program relies on these tolerances, so they are part of the type.
//
// The type grows here rather than being declared again higher up, since the geometry of this layer
// (lines, rectangles in space, frames, the drawing context) already needs it.
class Vector3D {
public:
    static constexpr double kZeroTolerance = 5e-8;
    static constexpr double kSnapThreshold = 1e-10;
    static constexpr double kOutOfRangeComponent = 1e7;
    static constexpr double kFullTurn = 6.283185307179586;

    constexpr Vector3D() = default;
    constexpr Vector3D(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    Vector3D& set(double x, double y, double z);
    Vector3D& setZero() { return set(0.0, 0.0, 0.0); }
    Vector3D& setUnitZ() { return set(0.0, 0.0, 1.0); }
    Vector3D& assign(const Vector3D& other) { return *this = other; }
    Vector3D& setX(double value);
    Vector3D& setY(double value);
    Vector3D& setZ(double value);
    // Sets the component of index 0, 1 or 2 to 0; any other index changes nothing.
    Vector3D& clearComponent(std::int32_t index);
    // Sets the components, then normalizeSnapped (its answer dropped).
    Vector3D& setNormalized(double x, double y, double z);
    // Index 0: (0, u, v); 1: (v, 0, u); 2: (u, v, 0); then answers normalizeSnapped. Any other index
    // changes nothing and answers false.
    bool setInPlane(std::int32_t index, double u, double v);

    // x, y or z for 0, 1, 2; 0 for any other index.
    double component(std::int32_t index) const;
    // x, y or z for 0, 1, 2; kOutOfRangeComponent for any other index.
    double componentChecked(std::int32_t index) const;
    // y for 1, z for 2, x for any other index.
    double& componentRef(std::int32_t index);
    // The component after (y, z, x) or before (z, x, y) the index's in cyclic order;
    // kOutOfRangeComponent for any other index.
    double nextComponent(std::int32_t index) const;
    double previousComponent(std::int32_t index) const;

    // out = this + v, this - v, s * this; each returns out.
    Vector3D& sum(Vector3D& out, const Vector3D& v) const;
    Vector3D& difference(Vector3D& out, const Vector3D& v) const;
    Vector3D& scaled(Vector3D& out, double factor) const;
    // Adds factor * v to the two components other than the index's (0: y and z, 1: z and x, 2: x and
    // y); any other index changes nothing.
    Vector3D& addScaledInPlane(std::int32_t index, const Vector3D& v, double factor);
    // True when the two components other than the index's are both zero (index 0 tests y and z, 1 tests
    // z and x, 2 tests x and y); false for any other index.
    bool isAlongAxis(std::int32_t index) const;
    // out = this with the component of index 0, 1 or 2 set to 0 (any other index: a plain copy), then
    // normalizeSnapped on out; returns out.
    Vector3D& unitWithoutComponent(Vector3D& out, std::int32_t index) const;

    // In place.
    Vector3D& add(const Vector3D& other);
    Vector3D& subtract(const Vector3D& other);
    // Summed y first, then x, then z: results that are compared with the tolerances depend on it.
    double dot(const Vector3D& other) const;
    // True when every component counts as zero.
    bool isZero() const;

    double length() const;
    // False and no change when all three components are zero; else scales to length 1.
    bool normalize();
    // As normalize, snapping to 0 the components that were zero before and are tiny after.
    bool normalizeSnapped();
    // out = this, then normalizeSnapped on out; returns out.
    Vector3D& normalizedCopy(Vector3D& out) const;
    // A copy of other, then normalizeSnapped; answers its success.
    bool assignNormalized(const Vector3D& other);
    // Sets the components, then normalizeSnapped; answers its success.
    bool setAndNormalize(double x, double y, double z);
    // False, with this unchanged, when a and b are parallel (|a . b| within kZeroTolerance of 1); else
    // this = a x b, then normalizeSnapped, answering its success.
    bool setUnitCross(const Vector3D& a, const Vector3D& b);
    // out = this normalised, negated when its component of largest magnitude is negative (a tie goes
    // to x; no snapping); returns out.
    Vector3D& orientDominantPositive(Vector3D& out) const;
    // out = this, negated when its dominant component is negative, then normalizeSnapped. Dominance is
    // judged on the snapped unit vector and only a strictly largest x or y dominates, so ties go to z;
    // the sign is read from this vector itself. Returns out.
    Vector3D& signNormalizedCopy(Vector3D& out) const;
    // out = the snapped unit of (axis x this normalised), the axis being x, y or z for index 0, 1, 2 and z
    // for any other; (0, 0, 1) when the two are parallel. Returns out.
    Vector3D& crossWithAxis(Vector3D& out, std::int32_t index) const;
    // The normal of a line in this direction within the work plane: the plane axis is x, y or z for
    // work plane 0, 1 or 2, and out = normalised (axis x this normalised); (0, 0, 1) when the two are
    // parallel, when that cross product is zero, or for any other work plane. Returns out.
    Vector3D& planeNormal(std::int32_t workPlane, Vector3D& out) const;
    // Turns this about the x, y or z axis (index 0, 1, 2) by the angle in radians, through
    // CartesianToPolar and PolarToCartesian of the two other components (taken cyclically: y-z, z-x,
    // x-y), so both clamp at 1e7. A zero vector or any other index leaves it unchanged.
    Vector3D& rotateAboutAxis(std::int32_t axis, double angle);

    Vector3D operator+(const Vector3D& v) const { return {m_x + v.m_x, m_y + v.m_y, m_z + v.m_z}; }
    Vector3D operator-(const Vector3D& v) const { return {m_x - v.m_x, m_y - v.m_y, m_z - v.m_z}; }
    Vector3D operator*(double factor) const { return {m_x * factor, m_y * factor, m_z * factor}; }
    Vector3D cross(const Vector3D& v) const {
        return {m_y * v.m_z - m_z * v.m_y, m_z * v.m_x - m_x * v.m_z, m_x * v.m_y - m_y * v.m_x};
    }

    bool operator==(const Vector3D&) const = default;

private:
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
};

// A 2-D point of two doubles.
struct Point2D {
    double x = 0.0;
    double y = 0.0;

    Point2D& assign(const Point2D& p) { return *this = p; }
    bool operator==(const Point2D&) const = default;
};

// outCos = radius * cos(angle), outSin = radius * sin(angle), after snapping a radius or angle of at most
// 5e-8 to 0, clamping the radius to +-1e7 and folding an angle beyond a full turn into (-2 pi, 2 pi]
// (exactly +-2 pi stays). A zero radius gives (0, 0).
void PolarToCartesian(double radius, double angle, double& outCos, double& outSin);
// The inverse, with the angle in [0, 2 pi): each input of at most 5e-8 is taken as 0 and clamped to
// +-1e7; a zero radius has angle 0, and on the b axis (a counted as 0) the angle is pi/2 or 3 pi/2.
void CartesianToPolar(double a, double b, double& outRadius, double& outAngle);
