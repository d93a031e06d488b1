#pragma once

#include <cstdint>

class Vector3D;

// The axes of one work plane, the coordinate plane in which two 3-D lines are intersected: the
// work-plane number is the index of the axis normal to the plane, and the plane's first and second
// axes follow it cyclically (plane 2: x, y, normal z; plane 0: y, z, normal x; plane 1: z, x, normal y).
//
// A number other than 0, 1 or 2 names no plane: its axis indices are -1, its lines have the fall-back
// coefficients and nothing intersects in it.
class WorkPlaneAxes {
public:
    static constexpr double kParallelTolerance = 5e-8;

    explicit WorkPlaneAxes(std::int32_t workPlane);

    bool isValid() const { return m_normalAxis >= 0; }
    std::int32_t workPlane() const { return m_workPlane; }
    std::int32_t firstAxis() const { return m_firstAxis; }
    std::int32_t secondAxis() const { return m_secondAxis; }
    std::int32_t normalAxis() const { return m_normalAxis; }

    // The plane line a*s + b*t + c = 0 (s, t the first- and second-axis coordinates) through p in the
    // direction from p towards q. Points that differ only along the normal give 1, 0, 0: the line s = 0.
    void lineCoefficients(const Vector3D& p, const Vector3D& q, double& a, double& b, double& c) const;

    // Intersects the line p1-p2 with the line p3-p4 as seen in the plane. False, with `out` untouched,
    // when the lines are parallel there; else `out` gets the in-plane intersection, and as its normal
    // coordinate the mean of the normal coordinates of p1 and p3.
    bool intersectLines(const Vector3D& p1, const Vector3D& p2, const Vector3D& p3, const Vector3D& p4,
                        Vector3D& out) const;

private:
    std::int32_t m_workPlane;
    std::int32_t m_firstAxis = -1;
    std::int32_t m_secondAxis = -1;
    std::int32_t m_normalAxis = -1;
};
