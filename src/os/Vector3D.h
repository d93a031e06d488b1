#pragma once

#include <cstdint>

// A 3-D point or direction of three doubles; components are addressed by index 0 (x), 1 (y), 2 (z),
// which also names the coordinate axis. A magnitude of at most kZeroTolerance counts as zero; after
// normalising, a component that counted as zero before and is below kSnapThreshold becomes exactly 0.
// The geometry of the whole program relies on these tolerances, so they are part of the type.
//
// The operations below are the ones the work-plane geometry uses; the type is meant to grow here
// rather than to be declared again higher up, since the geometry of this layer already needs it.
class Vector3D {
public:
    static constexpr double kZeroTolerance = 5e-8;
    static constexpr double kSnapThreshold = 1e-10;
    static constexpr double kOutOfRangeComponent = 1e7;

    Vector3D() = default;
    Vector3D(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    Vector3D& set(double x, double y, double z);

    // x, y or z for 0, 1, 2; 0 for any other index.
    double component(std::int32_t index) const;
    // x, y or z for 0, 1, 2; kOutOfRangeComponent for any other index.
    double componentChecked(std::int32_t index) const;
    // y for 1, z for 2, x for any other index.
    double& componentRef(std::int32_t index);

    // out = this - v; returns out.
    Vector3D& difference(Vector3D& out, const Vector3D& v) const;
    // True when the two components other than the index's are both zero (index 0 tests y and z, 1 tests
    // z and x, 2 tests x and y); false for any other index.
    bool isAlongAxis(std::int32_t index) const;
    // out = this with the component of index 0, 1 or 2 set to 0 (any other index: a plain copy), then
    // normalizeSnapped on out; returns out.
    Vector3D& unitWithoutComponent(Vector3D& out, std::int32_t index) const;

    double length() const;
    // False and no change when all three components are zero; else scales to length 1.
    bool normalize();
    // As normalize, snapping to 0 the components that were zero before and are tiny after.
    bool normalizeSnapped();

    bool operator==(const Vector3D&) const = default;

private:
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
};
